import { sideFeed } from '../drawings';

export default sideFeed("காசோலை வலப்பக்கம் ஒட்டிய பக்கச் செலுத்தல் தட்டு", ["பக்கச் செலுத்தல்", "தேதி விளிம்பு முதலில்"]);
