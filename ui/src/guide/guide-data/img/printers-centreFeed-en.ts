import { centreFeed } from '../drawings';

export default centreFeed("An inkjet rear tray with the cheque centred between two guides", ["Centre feed", "Date edge first"]);
