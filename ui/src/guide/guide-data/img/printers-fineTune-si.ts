import { fineTune } from '../drawings';

export default fineTune("ඊතල බොත්තම් හතරක් අසල කොටුවලින් මඳක් ඉවතට ගිය පෙළ", ["ඊතලවලින් ගෙන යන්න"]);
