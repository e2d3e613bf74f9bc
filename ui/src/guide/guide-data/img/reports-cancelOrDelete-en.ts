import { cancelOrDelete } from '../drawings';

export default cancelOrDelete("Deletable with the master PIN for 5 minutes, afterwards only cancellable", ["Printed", "Delete (PIN)", "Cancel only"]);
