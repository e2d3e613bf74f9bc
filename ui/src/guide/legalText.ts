// The legal notice in the three languages; one structure, rendered by LegalDisclaimerModal.
export type LegalLang = 'en' | 'si' | 'ta';

export interface LegalDoc {
  sub: string;
  date: string;
  sections: { title: string; paras: string[]; items?: string[]; alert?: boolean }[];
  policyIntro: string;
  privacy: string;
  terms: string;
  contactTitle: string;
  town: string;
  web: string;
  email: string;
  hotline: string;
}

export const legalDocs: Record<LegalLang, LegalDoc> = {
  en: {
    sub: 'End-User License Agreement & Disclaimer of Liability',
    date: 'Effective: December 2026 · Orvantix',
    sections: [
      {
        title: 'Printing accuracy and your responsibility',
        paras: ['Vesk assists in printing cheques of the Sri Lankan bank standard size 178 × 90 mm. You alone are responsible for:'],
        items: [
          'checking the payee, date, amount in figures and amount in words before every print;',
          "the printer's tray alignment, feeding direction and upkeep;",
          "sufficient funds in the account and each bank's clearing rules.",
        ],
      },
      {
        title: 'Limitation of liability (dishonoured cheques)',
        alert: true,
        paras: ['ORVANTIX is not liable for:'],
        items: [
          'cheques returned or dishonoured by any bank or clearing house;',
          'misaligned prints, damaged cheque leaves, paper jams or double feeds;',
          'financial losses, penalties or disputes arising from issued cheques;',
          'data lost through disk failures or missing backups.',
        ],
      },
      {
        title: 'Database security and privacy',
        paras: [
          'All business data (cheques, payees, company details) stays on this computer and is never uploaded. Daily work needs no internet.',
          "When the internet is available, Vesk checks the vendor's server in the background for program updates, bank and printer layout updates and user guide updates. These checks never send your business data.",
          'A diagnostics report or a layout file reaches Orvantix only when you send it yourself.',
          'Take backups regularly in the system settings.',
        ],
      },
    ],
    policyIntro: 'The full privacy policy and terms of use are on our web site:',
    privacy: 'Privacy policy',
    terms: 'Terms of use',
    contactTitle: 'Contact',
    town: 'Colombo, Sri Lanka',
    web: 'Web site',
    email: 'E-mail',
    hotline: 'Hotline',
  },
  si: {
    sub: 'අවසන් පරිශීලක බලපත්‍ර ගිවිසුම සහ වගකීම් ප්‍රතික්ෂේප කිරීම',
    date: 'බලපැවැත්වෙන දිනය: 2026 දෙසැම්බර් · Orvantix',
    sections: [
      {
        title: 'මුද්‍රණ නිරවද්‍යතාව සහ ඔබේ වගකීම',
        paras: ['Vesk ශ්‍රී ලංකා බැංකු සම්මත ප්‍රමාණය වන 178 × 90 mm චෙක්පත් මුද්‍රණයට සහාය වේ. පහත දේ සඳහා වගකීම ඔබට පමණි:'],
        items: [
          'සෑම මුද්‍රණයකටම පෙර ලබන්නා, දිනය, ඉලක්කම්වලින් සහ වචනවලින් මුදල පරීක්ෂා කිරීම;',
          'මුද්‍රණ යන්ත්‍රයේ තැටි පෙළගැස්ම, ඇතුළු කරන දිශාව සහ නඩත්තුව;',
          'ගිණුමේ ප්‍රමාණවත් මුදල් සහ එක් එක් බැංකුවේ නිෂ්කාශන නීති.',
        ],
      },
      {
        title: 'වගකීම් සීමාව (අගරු වූ චෙක්පත්)',
        alert: true,
        paras: ['පහත දේ සඳහා ORVANTIX වගකියනු නොලැබේ:'],
        items: [
          'ඕනෑම බැංකුවක් හෝ නිෂ්කාශන මධ්‍යස්ථානයක් විසින් ආපසු එවූ හෝ අගරු කළ චෙක්පත්;',
          'වැරදි ලෙස පෙළගැසුණු මුද්‍රණ, හානි වූ චෙක් පත්‍ර, කඩදාසි හිරවීම් හෝ ද්විත්ව ඇතුළුවීම්;',
          'නිකුත් කළ චෙක්පත් නිසා ඇතිවන මූල්‍ය පාඩු, දඩ හෝ ආරවුල්;',
          'තැටි දෝෂ හෝ උපස්ථ නොමැතිකම නිසා නැතිවන දත්ත.',
        ],
      },
      {
        title: 'දත්ත සමුදා ආරක්ෂාව සහ පෞද්ගලිකත්වය',
        paras: [
          'සියලුම ව්‍යාපාරික දත්ත (චෙක්පත්, ලබන්නන්, සමාගම් විස්තර) මෙම පරිගණකයේම පවතින අතර කිසිවිටෙක උඩුගත නොකෙරේ. දෛනික වැඩට අන්තර්ජාලය අවශ්‍ය නොවේ.',
          'අන්තර්ජාලය ඇති විට Vesk වැඩසටහන් යාවත්කාලීන, බැංකු සහ මුද්‍රණ යන්ත්‍ර පිරිසැලසුම් යාවත්කාලීන සහ පරිශීලක මාර්ගෝපදේශ යාවත්කාලීන සඳහා පසුබිමින් නිෂ්පාදකයාගේ සේවාදායකය පරීක්ෂා කරයි. මෙම පරීක්ෂා කිසිවිටෙක ඔබේ ව්‍යාපාරික දත්ත යවන්නේ නැත.',
          'රෝග විනිශ්චය වාර්තාවක් හෝ පිරිසැලසුම් ගොනුවක් Orvantix වෙත ලැබෙන්නේ ඔබ එය යවන විට පමණි.',
          'පද්ධති සැකසුම් තුළින් නිතිපතා උපස්ථ ගන්න.',
        ],
      },
    ],
    policyIntro: 'සම්පූර්ණ පෞද්ගලිකත්ව ප්‍රතිපත්තිය සහ භාවිත නියම අපගේ වෙබ් අඩවියේ ඇත:',
    privacy: 'පෞද්ගලිකත්ව ප්‍රතිපත්තිය',
    terms: 'භාවිත නියම',
    contactTitle: 'සම්බන්ධ කරගන්න',
    town: 'කොළඹ, ශ්‍රී ලංකාව',
    web: 'වෙබ් අඩවිය',
    email: 'විද්‍යුත් තැපෑල',
    hotline: 'ක්ෂණික ඇමතුම්',
  },
  ta: {
    sub: 'இறுதிப் பயனர் உரிம ஒப்பந்தம் மற்றும் பொறுப்புத் துறப்பு',
    date: 'நடைமுறைக்கு வரும் நாள்: டிசம்பர் 2026 · Orvantix',
    sections: [
      {
        title: 'அச்சுத் துல்லியம் மற்றும் உங்கள் பொறுப்பு',
        paras: ['Vesk இலங்கை வங்கித் தர அளவான 178 × 90 mm காசோலைகளை அச்சிட உதவுகிறது. பின்வருவனவற்றுக்கு நீங்கள் மட்டுமே பொறுப்பு:'],
        items: [
          'ஒவ்வொரு அச்சுக்கும் முன் பெறுநர், தேதி, எண்ணிலும் எழுத்திலும் தொகையைச் சரிபார்த்தல்;',
          'அச்சுப்பொறியின் தட்டு சீரமைப்பு, செலுத்தும் திசை மற்றும் பராமரிப்பு;',
          'கணக்கில் போதுமான நிதி மற்றும் ஒவ்வொரு வங்கியின் தீர்வு விதிகள்.',
        ],
      },
      {
        title: 'பொறுப்பு வரம்பு (மறுக்கப்பட்ட காசோலைகள்)',
        alert: true,
        paras: ['பின்வருவனவற்றுக்கு ORVANTIX பொறுப்பாகாது:'],
        items: [
          'எந்த வங்கியாலும் அல்லது தீர்வகத்தாலும் திருப்பியனுப்பப்பட்ட அல்லது மறுக்கப்பட்ட காசோலைகள்;',
          'தவறாக சீரமைந்த அச்சுகள், சேதமடைந்த காசோலைத் தாள்கள், காகித நெரிசல் அல்லது இரட்டைச் செலுத்தல்;',
          'வழங்கப்பட்ட காசோலைகளால் ஏற்படும் நிதி இழப்புகள், அபராதங்கள் அல்லது தகராறுகள்;',
          'வட்டுப் பழுது அல்லது காப்புப்பிரதி இல்லாமையால் இழந்த தரவு.',
        ],
      },
      {
        title: 'தரவுத்தளப் பாதுகாப்பு மற்றும் தனியுரிமை',
        paras: [
          'எல்லா வணிகத் தரவும் (காசோலைகள், பெறுநர்கள், நிறுவன விவரங்கள்) இந்தக் கணினியிலேயே இருக்கும்; ஒருபோதும் பதிவேற்றப்படாது. அன்றாட வேலைக்கு இணையம் தேவையில்லை.',
          'இணையம் கிடைக்கும்போது Vesk நிரல் புதுப்பிப்புகள், வங்கி மற்றும் அச்சுப்பொறி அமைப்புப் புதுப்பிப்புகள், பயனர் வழிகாட்டிப் புதுப்பிப்புகளுக்காகப் பின்னணியில் தயாரிப்பாளரின் சேவையகத்தைச் சரிபார்க்கிறது. இந்தச் சரிபார்ப்புகள் உங்கள் வணிகத் தரவை ஒருபோதும் அனுப்புவதில்லை.',
          'கண்டறிதல் அறிக்கை அல்லது அமைப்புக் கோப்பு நீங்களே அனுப்பும்போது மட்டுமே Orvantix-ஐ அடையும்.',
          'கணினி அமைப்புகளில் தொடர்ந்து காப்புப்பிரதி எடுங்கள்.',
        ],
      },
    ],
    policyIntro: 'முழுமையான தனியுரிமைக் கொள்கையும் பயன்பாட்டு விதிமுறைகளும் எங்கள் இணையதளத்தில் உள்ளன:',
    privacy: 'தனியுரிமைக் கொள்கை',
    terms: 'பயன்பாட்டு விதிமுறைகள்',
    contactTitle: 'தொடர்புக்கு',
    town: 'கொழும்பு, இலங்கை',
    web: 'இணையதளம்',
    email: 'மின்னஞ்சல்',
    hotline: 'உடனடி அழைப்பு',
  },
};

// The language folder of the vendor's site for each notice.
export const legalFolder: Record<LegalLang, string> = { en: '', si: 'si/', ta: 'ta/' };
