// Texts of the maker's bank layout updates.
const table: Record<string, string> = {
  bankUpdTitle: 'Updated bank layout',
  bankUpdMsg: 'Updated layout for {{bank}} available from Orvantix.',
  bankUpdListMsg: 'Updated layouts from Orvantix are available for these banks:',
  btnNotNow: 'Not now',
  btnApply: 'Apply',
  bankUpdApplied: '{{bank}} now uses the updated layout. Print a test cheque on plain paper first.',
  bankUpdUndone: '{{bank}} is back to its previous layout.',
  btnUndo: 'Undo',
};

export default table;
