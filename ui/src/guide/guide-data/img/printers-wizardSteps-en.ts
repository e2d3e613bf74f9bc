import { wizardSteps } from '../drawings';

export default wizardSteps("The four wizard steps, step 2 with four pictures", ["Printer", "Feed", "Paper", "Test"]);
