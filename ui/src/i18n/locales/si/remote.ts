// Texts of the maker's bank layout updates.
const table: Record<string, string> = {
  bankUpdTitle: 'යාවත්කාලීන කළ බැංකු පිරිසැලසුම',
  bankUpdMsg: '{{bank}} සඳහා යාවත්කාලීන කළ පිරිසැලසුමක් Orvantix වෙතින් ලබා ගත හැක.',
  bankUpdListMsg: 'මෙම බැංකු සඳහා Orvantix වෙතින් යාවත්කාලීන කළ පිරිසැලසුම් ලබා ගත හැක:',
  btnNotNow: 'දැන් නොවේ',
  btnApply: 'යොදන්න',
  bankUpdApplied: '{{bank}} දැන් යාවත්කාලීන කළ පිරිසැලසුම භාවිත කරයි. පළමුව සාමාන්‍ය කඩදාසියක පරීක්ෂණ චෙක්පතක් මුද්‍රණය කරන්න.',
  bankUpdUndone: '{{bank}} නැවත එහි පෙර පිරිසැලසුමට පත් විය.',
  btnUndo: 'අහෝසි කරන්න',
};

export default table;
