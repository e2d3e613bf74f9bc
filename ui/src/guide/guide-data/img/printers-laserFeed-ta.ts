import { laserFeed } from '../drawings';

export default laserFeed("காசோலை நடுவில் உள்ள சிறிய லேசர் முன் தட்டு", ["முன் தட்டு", "தேதி விளிம்பு முதலில்"]);
