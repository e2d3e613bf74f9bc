import { chequeForm } from '../drawings';

export default chequeForm("The main form: bank, cheque date, payee, amount and print", ["Select Bank", "Cheque Date", "Payee Name", "Amount", "Print"]);
