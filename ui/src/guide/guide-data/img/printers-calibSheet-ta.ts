import { calibSheet } from '../drawings';

export default calibSheet("A, B குறுக்குகளுடன் அளவுத்திருத்தத் தாள்", ["அளவுத்திருத்தத் தாள்", "A", "B"]);
