import { turnCheque } from '../drawings';

export default turnCheque("A cheque turned 90° clockwise, date edge first", ["Normal", "Turned 90°", "Date edge in first"]);
