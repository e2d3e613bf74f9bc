import { laserFeed } from '../drawings';

export default laserFeed("A small laser's front tray with the cheque centred", ["Front tray", "Date edge first"]);
