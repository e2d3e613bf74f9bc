import { centreFeed } from '../drawings';

export default centreFeed("இரு வழிகாட்டிகளுக்கு நடுவே காசோலையுடன் inkjet பின் தட்டு", ["மையச் செலுத்தல்", "தேதி விளிம்பு முதலில்"]);
