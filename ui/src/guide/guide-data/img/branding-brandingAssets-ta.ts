import { brandingAssets } from '../drawings';

export default brandingAssets("மேல் இடது சின்னம், வரிக்கு மேல் முத்திரை, கையொப்பத்துடன் காசோலை", ["சின்னம்", "முத்திரை", "கையொப்பம்"]);
