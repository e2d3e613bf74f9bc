import { sendLayout } from '../drawings';

export default sendLayout("JSON ගොනුවක් ලෙස සුරක නිෂ්පාදකයාට යැවූ පිරිසැලසුමක්", ["පිරිසැලසුම් ගොනුව", "නිෂ්පාදකයාට"]);
