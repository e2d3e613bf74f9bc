import { sideFeed } from '../drawings';

export default sideFeed("A side-feed tray with the cheque against the right side", ["Side feed", "Date edge first"]);
