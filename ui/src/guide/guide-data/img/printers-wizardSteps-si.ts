import { wizardSteps } from '../drawings';

export default wizardSteps("විශාරදයේ පියවර හතර, පියවර 2 රූප හතරක් සමඟ", ["යන්ත්‍රය", "පෝෂණය", "කඩදාසි", "පරීක්ෂණය"]);
