import { cancelOrDelete } from '../drawings';

export default cancelOrDelete("5 நிமிடங்கள் PIN மூலம் நீக்கலாம், பின் ரத்து மட்டும்", ["அச்சிடப்பட்டது", "நீக்கு (PIN)", "ரத்து மட்டும்"]);
