import { installUpdate } from '../drawings';

export default installUpdate("Update now සහ Later සහිත යාවත්කාලීන පණිවිඩය", ["යාවත්කාලීනයක් ඇත", "Vesk 2.2.0 සූදානම්", "දැන් යාවත්කාලීන", "පසුව"]);
