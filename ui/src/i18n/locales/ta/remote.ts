// Texts of the maker's bank layout updates.
const table: Record<string, string> = {
  bankUpdTitle: 'புதுப்பிக்கப்பட்ட வங்கி அமைப்பு',
  bankUpdMsg: '{{bank}} வங்கிக்கான புதுப்பிக்கப்பட்ட அமைப்பு Orvantix இடமிருந்து கிடைக்கிறது.',
  bankUpdListMsg: 'இந்த வங்கிகளுக்கு Orvantix இடமிருந்து புதுப்பிக்கப்பட்ட அமைப்புகள் கிடைக்கின்றன:',
  btnNotNow: 'இப்போது வேண்டாம்',
  btnApply: 'பயன்படுத்து',
  bankUpdApplied: '{{bank}} இப்போது புதுப்பிக்கப்பட்ட அமைப்பைப் பயன்படுத்துகிறது. முதலில் சாதாரணத் தாளில் ஒரு சோதனைக் காசோலையை அச்சிடுங்கள்.',
  bankUpdUndone: '{{bank}} அதன் முந்தைய அமைப்புக்குத் திரும்பியது.',
  btnUndo: 'செயல்தவிர்',
};

export default table;
