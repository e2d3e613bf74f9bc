import { backupCopies } from '../drawings';

export default backupCopies("පරිගණකයේ සුරක USB ධාවකයට පිටපත් කළ JSON උපස්ථයක්", ["උපස්ථ ගොනුව", "මෙම පරිගණකය", "USB ධාවකය"]);
