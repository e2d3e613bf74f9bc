import { voucherBalance } from '../drawings';

export default voucherBalance("25,000.00 චෙක්පතක් අසල එයට සමාන පේළි සහිත වවුචරයක්", ["චෙක්පත", "වවුචරය", "එකතුව"]);
