import { turnCheque } from '../drawings';

export default turnCheque("வலஞ்சுழியாக 90° திருப்பிய காசோலை, தேதி விளிம்பு முதலில்", ["வழக்கம்", "90° திருப்பி", "தேதி விளிம்பு முதலில்"]);
