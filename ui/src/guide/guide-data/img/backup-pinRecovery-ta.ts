import { pinRecovery } from '../drawings';

export default pinRecovery("தயாரிப்பாளருக்கு அனுப்பிய கோரிக்கைக் குறியீடும் புதிய PIN உடன் பதில் குறியீடும்", ["கோரிக்கைக் குறியீடு", "பதில் குறியீடு", "புதிய PIN"]);
