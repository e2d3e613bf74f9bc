import { centreFeed } from '../drawings';

export default centreFeed("මාර්ගෝපදේශ දෙකක් අතර චෙක්පත මැදට ඇති inkjet පසු තැටිය", ["මැද පෝෂණය", "දින දාරය මුලින්"]);
