import { voucherBalance } from '../drawings';

export default voucherBalance("25,000.00 காசோலையருகே அதற்குச் சமமான வரிகளுடன் சீட்டு", ["காசோலை", "சீட்டு", "மொத்தம்"]);
