import { pinRecovery } from '../drawings';

export default pinRecovery("නිෂ්පාදකයාට යැවූ ඉල්ලීම් කේතය සහ නව PIN සමඟ ඇතුළත් කළ ප්‍රතිචාර කේතය", ["ඉල්ලීම් කේතය", "ප්‍රතිචාර කේතය", "නව PIN"]);
