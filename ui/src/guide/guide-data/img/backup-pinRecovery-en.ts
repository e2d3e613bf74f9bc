import { pinRecovery } from '../drawings';

export default pinRecovery("The recovery request code sent to the maker and the response code entered with a new PIN", ["Request code", "Response code", "New PIN"]);
