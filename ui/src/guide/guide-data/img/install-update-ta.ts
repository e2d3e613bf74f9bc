import { installUpdate } from '../drawings';

export default installUpdate("Update now, Later உடன் புதுப்பிப்புச் செய்தி", ["புதுப்பிப்பு உள்ளது", "Vesk 2.2.0 தயார்", "இப்போது", "பிறகு"]);
