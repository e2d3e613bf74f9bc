import { paperSize } from '../drawings';

export default paperSize("An A4 page with the cheque inside, and cheque-size paper turned", ["A4", "Cheque size, 90 mm first"]);
