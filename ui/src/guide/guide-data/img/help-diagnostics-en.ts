import { diagnostics } from '../drawings';

export default diagnostics("Customer support, then Diagnostics, then Copy report, sent to the maker", ["Support", "Diagnostics", "Copy", "Orvantix"]);
