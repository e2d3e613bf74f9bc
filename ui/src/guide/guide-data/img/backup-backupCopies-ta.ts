import { backupCopies } from '../drawings';

export default backupCopies("கணினியில் சேமித்து USB க்கு நகலெடுத்த JSON காப்புப்பிரதி", ["காப்புக் கோப்பு", "இந்தக் கணினி", "USB இயக்ககம்"]);
