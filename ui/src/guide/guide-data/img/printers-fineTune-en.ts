import { fineTune } from '../drawings';

export default fineTune("Printed text slightly off its boxes beside four arrow buttons", ["Move with the arrows"]);
