import { diagnostics } from '../drawings';

export default diagnostics("Customer support, பின் Diagnostics, பின் Copy report, தயாரிப்பாளருக்கு", ["உதவி", "கண்டறிதல்", "நகல்", "Orvantix"]);
