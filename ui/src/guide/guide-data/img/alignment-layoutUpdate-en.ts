import { layoutUpdate } from '../drawings';

export default layoutUpdate("The updated-layout window with two ticked banks, then Undo", ["Updated bank layouts", "BOC", "People's Bank", "Apply", "Not now", "Undo"]);
