import { installUpdate } from '../drawings';

export default installUpdate("The update message with Update now and Later", ["Update available", "Vesk 2.2.0 is ready", "Update now", "Later"]);
