import { calibOrLayout } from '../drawings';

export default calibOrLayout("All banks off: calibrate; one bank off: change its layout", ["All banks off", "One bank off", "Calibrate", "Change layout"]);
