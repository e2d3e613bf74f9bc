// Texts of the page shell.
const table: Record<string, string> = {
  appName: 'වෙස්ක්',
};
export default table;
