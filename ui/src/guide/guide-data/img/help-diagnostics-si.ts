import { diagnostics } from '../drawings';

export default diagnostics("Customer support, ඉන්පසු Diagnostics, ඉන්පසු Copy report, නිෂ්පාදකයාට", ["සහාය", "විනිශ්චය", "පිටපත්", "Orvantix"]);
