import { brandingAssets } from '../drawings';

export default brandingAssets("A cheque with logo top left, seal and signature above the line", ["Logo", "Seal", "Signature"]);
