import { voucherBalance } from '../drawings';

export default voucherBalance("A cheque of 25,000.00 beside a voucher whose lines add up to it", ["Cheque", "Voucher", "Total"]);
