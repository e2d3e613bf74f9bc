import { chequeForm } from '../drawings';

export default chequeForm("ප්‍රධාන පෝරමය: බැංකුව, දිනය, ලබන්නා, මුදල සහ මුද්‍රණය", ["බැංකුව", "චෙක් දිනය", "ලබන්නාගේ නම", "මුදල", "මුද්‍රණය"]);
