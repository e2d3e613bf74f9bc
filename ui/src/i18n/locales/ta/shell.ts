// Texts of the page shell.
const table: Record<string, string> = {
  appName: 'வெஸ்க்',
};
export default table;
