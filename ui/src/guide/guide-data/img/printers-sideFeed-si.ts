import { sideFeed } from '../drawings';

export default sideFeed("චෙක්පත දකුණු පැත්තට තබා ඇති පැති පෝෂණ තැටිය", ["පැති පෝෂණය", "දින දාරය මුලින්"]);
