import { cancelOrDelete } from '../drawings';

export default cancelOrDelete("මිනිත්තු 5ක් PIN එකෙන් මැකිය හැක, ඉන්පසු අවලංගු කිරීම පමණි", ["මුද්‍රණය විය", "මකන්න (PIN)", "අවලංගු පමණි"]);
