import { turnCheque } from '../drawings';

export default turnCheque("දක්ෂිණාවර්තව 90° හැරවූ චෙක්පතක්, දින දාරය මුලින්", ["සාමාන්‍ය", "90° හරවා", "දින දාරය මුලින්"]);
