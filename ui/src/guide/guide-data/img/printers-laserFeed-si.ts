import { laserFeed } from '../drawings';

export default laserFeed("චෙක්පත මැදට ඇති කුඩා ලේසර් ඉදිරි තැටිය", ["ඉදිරි තැටිය", "දින දාරය මුලින්"]);
