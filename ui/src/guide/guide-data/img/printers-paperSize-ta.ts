import { paperSize } from '../drawings';

export default paperSize("காசோலையுடன் A4 பக்கம், திருப்பிய காசோலை அளவுக் காகிதம்", ["A4", "காசோலை அளவு, 90 mm முதலில்"]);
