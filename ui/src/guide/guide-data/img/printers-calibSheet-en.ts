import { calibSheet } from '../drawings';

export default calibSheet("The calibration sheet with cross A and cross B", ["Calibration sheet", "A", "B"]);
