import { printMenu } from '../drawings';

export default printMenu("The print button with its menu", ["Print", "Print with dialog", "Printer setup…", "Printing to: Office printer"]);
