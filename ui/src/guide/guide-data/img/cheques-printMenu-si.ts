import { printMenu } from '../drawings';

export default printMenu("මෙනුව සහිත මුද්‍රණ බොත්තම", ["මුද්‍රණය", "සංවාදය සමඟ මුද්‍රණය", "මුද්‍රණ සැකසුම…", "මුද්‍රණය: කාර්යාල යන්ත්‍රය"]);
