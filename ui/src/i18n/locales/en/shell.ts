// Texts of the page shell.
const table: Record<string, string> = {
  appName: 'Vesk',
};
export default table;
