import { coordinates } from '../drawings';

export default coordinates("A cheque with X+ to the right and Y+ downwards", ["X+", "Y+"]);
