import { layoutUpdate } from '../drawings';

export default layoutUpdate("සලකුණු කළ බැංකු දෙකක් සහිත යාවත්කාලීන පිරිසැලසුම් කවුළුව, ඉන්පසු Undo", ["යාවත්කාලීන පිරිසැලසුම්", "BOC", "මහජන බැංකුව", "යොදන්න", "දැන් නොවේ", "අහෝසි"]);
