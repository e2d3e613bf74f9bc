// Texts of the user guide dialog.
import { maker } from '../../../app/maker';

const table: Record<string, string> = {
  guideModalTitle: 'Vesk — அதிகாரப்பூர்வ பயனர் வழிகாட்டி மற்றும் இயக்கக் கையேடு',
  guideCloseBtn: 'புரிந்தது (வழிகாட்டியை மூடு)',
  guideSupportText: `அதிகாரப்பூர்வ தொழில்நுட்ப உதவி: ${maker.supportPhone} | ${maker.name}`,
};
export default table;
