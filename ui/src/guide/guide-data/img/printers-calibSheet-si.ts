import { calibSheet } from '../drawings';

export default calibSheet("A සහ B හරස් ලකුණු සහිත ක්‍රමාංකන පත්‍රය", ["ක්‍රමාංකන පත්‍රය", "A", "B"]);
