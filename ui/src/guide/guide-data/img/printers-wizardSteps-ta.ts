import { wizardSteps } from '../drawings';

export default wizardSteps("வழிகாட்டியின் நான்கு படிகள், படி 2 நான்கு படங்களுடன்", ["அச்சுப்பொறி", "செலுத்தல்", "காகிதம்", "சோதனை"]);
