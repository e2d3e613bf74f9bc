import { backupCopies } from '../drawings';

export default backupCopies("A JSON backup saved on the PC and copied to a USB drive", ["Backup file", "This PC", "USB drive"]);
