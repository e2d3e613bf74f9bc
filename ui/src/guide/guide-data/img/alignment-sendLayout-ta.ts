import { sendLayout } from '../drawings';

export default sendLayout("JSON கோப்பாகச் சேமித்துத் தயாரிப்பாளருக்கு அனுப்பிய அமைப்பு", ["அமைப்புக் கோப்பு", "தயாரிப்பாளருக்கு"]);
