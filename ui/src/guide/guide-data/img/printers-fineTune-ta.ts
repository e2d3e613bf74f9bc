import { fineTune } from '../drawings';

export default fineTune("நான்கு அம்புப் பொத்தான்களருகே சற்று விலகிய எழுத்து", ["அம்புகளால் நகர்த்துங்கள்"]);
