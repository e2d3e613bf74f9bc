// Texts of the user guide dialog.
import { maker } from '../../../app/maker';

const table: Record<string, string> = {
  guideModalTitle: 'Vesk — නිල පරිශීලක මාර්ගෝපදේශය සහ මෙහෙයුම් අත්පොත',
  guideCloseBtn: 'තේරුණා (මාර්ගෝපදේශය වසන්න)',
  guideSupportText: `නිල තාක්ෂණික සහාය: ${maker.supportPhone} | ${maker.name}`,
};
export default table;
