import { coordinates } from '../drawings';

export default coordinates("X+ දකුණට සහ Y+ පහළට සහිත චෙක්පතක්", ["X+", "Y+"]);
