// Texts of the user guide dialog.
import { maker } from '../../../app/maker';

const table: Record<string, string> = {
  guideModalTitle: 'Vesk — Official User Guide & Operating Manual',
  guideCloseBtn: 'Understood (Close Guide)',
  guideSupportText: `Official Technical Support: ${maker.supportPhone} | ${maker.name}`,
};
export default table;
