import { paperSize } from '../drawings';

export default paperSize("චෙක්පත සහිත A4 පිටුවක් සහ හරවූ චෙක් ප්‍රමාණයේ කඩදාසි", ["A4", "චෙක් ප්‍රමාණය, 90 mm මුලින්"]);
