import { sendLayout } from '../drawings';

export default sendLayout("A layout saved as a JSON file and sent to the maker", ["Layout file", "To the maker"]);
