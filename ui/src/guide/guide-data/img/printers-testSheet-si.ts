import { testSheet } from '../drawings';

export default testSheet("දළ සටහන, හරස් රේඛා සහ පාලකය සහිත මුද්‍රිත පරීක්ෂණ පිටුව", ["පරීක්ෂණ පිටුව", "ඉදිරි දාරය"]);
