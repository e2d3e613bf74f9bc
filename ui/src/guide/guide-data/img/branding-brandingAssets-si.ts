import { brandingAssets } from '../drawings';

export default brandingAssets("ඉහළ වම ලාංඡනය, පේළියට ඉහළින් මුද්‍රාව සහ අත්සන සහිත චෙක්පතක්", ["ලාංඡනය", "මුද්‍රාව", "අත්සන"]);
