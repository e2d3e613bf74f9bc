// The built-in edition of the user guide: nine chapters in English, Sinhala and Tamil.
import type { GuideBlock, GuideChapter, GuideDocument } from './types';

type T = { en: string; si: string; ta: string };
const L = (en: string, si: string, ta: string): T => ({ en, si, ta });
const fig = (name: string, alt: T) => ({ src: { en: `img/${name}-en.svg`, si: `img/${name}-si.svg`, ta: `img/${name}-ta.svg` }, alt });
const p = (text: T, muted = false): GuideBlock => ({ type: 'p', text, ...(muted ? { muted } : {}) });
const section = (id: string, title: T, blocks: GuideBlock[]): GuideBlock => ({ type: 'section', id, title, blocks });
const steps = (list: T[], intro?: T): GuideBlock => ({ type: 'steps', steps: list, ...(intro ? { intro } : {}) });
const faq = (items: { q: T; a: T }[]): GuideBlock => ({ type: 'faq', items });
const textFigure = (text: T, figure: ReturnType<typeof fig>): GuideBlock => ({ type: 'textFigure', text, figure });
const tip = (paras: T[], title?: T): GuideBlock => ({ type: 'callout', kind: 'tip', paras, ...(title ? { title } : {}) });
const warn = (paras: T[], title?: T): GuideBlock => ({ type: 'callout', kind: 'warn', paras, ...(title ? { title } : {}) });

const UPDATED = '2026-12-09';

const chapters: Omit<GuideChapter, 'updated'>[] = [
  {
    n: 1,
    slug: 'install',
    title: L('Installing and updating Vesk', 'Vesk ස්ථාපනය සහ යාවත්කාලීන කිරීම', 'Vesk நிறுவுதல் மற்றும் புதுப்பித்தல்'),
    lead: L('Install once; Vesk keeps itself up to date.', 'එක් වරක් ස්ථාපනය කරන්න; Vesk තමා විසින්ම යාවත්කාලීන වේ.', 'ஒருமுறை நிறுவுங்கள்; Vesk தானாகவே புதுப்பித்துக்கொள்ளும்.'),
    description: L('Installation, updates and troubleshooting.', 'ස්ථාපනය, යාවත්කාලීන සහ ගැටලු විසඳීම.', 'நிறுவல், புதுப்பிப்புகள் மற்றும் சிக்கல் தீர்வு.'),
    blocks: [
      steps([
        L('Run the Vesk installer on Windows 10 or 11 and follow its steps.', 'Windows 10 හෝ 11 මත Vesk ස්ථාපකය ධාවනය කර එහි පියවර අනුගමනය කරන්න.', 'Windows 10 அல்லது 11 இல் Vesk நிறுவியை இயக்கி அதன் படிகளைப் பின்பற்றுங்கள்.'),
        L('Start Vesk from the desktop or the Start menu. It opens maximised; closing the window keeps it in the tray.', 'ඩෙස්ක්ටොප් එකෙන් හෝ Start මෙනුවෙන් Vesk අරඹන්න. එය උපරිම ප්‍රමාණයෙන් විවෘත වේ; කවුළුව වැසූ විට එය tray එකේ රැඳේ.', 'டெஸ்க்டாப் அல்லது Start மெனுவில் இருந்து Vesk ஐத் தொடங்குங்கள். அது முழுத்திரையில் திறக்கும்; சாளரத்தை மூடினால் tray இல் இருக்கும்.'),
        L('To leave Vesk completely, choose Exit in the tray menu.', 'Vesk සම්පූර්ණයෙන් වසා දැමීමට tray මෙනුවේ Exit තෝරන්න.', 'Vesk ஐ முழுமையாக மூட, tray மெனுவில் Exit ஐத் தேர்ந்தெடுங்கள்.'),
      ]),
      textFigure(
        L('When a new version is ready, Vesk shows an update message. Choose Update now to download and install it, or Later to keep working. The update button in the title bar also checks by hand.', 'නව අනුවාදයක් සූදානම් වූ විට Vesk යාවත්කාලීන පණිවිඩයක් පෙන්වයි. එය බාගත කර ස්ථාපනය කිරීමට Update now, නැතහොත් වැඩ දිගටම කිරීමට Later තෝරන්න. මාතෘකා තීරුවේ යාවත්කාලීන බොත්තමෙන්ද අතින් පරීක්ෂා කළ හැක.', 'புதிய பதிப்பு தயாரானதும் Vesk புதுப்பிப்புச் செய்தியைக் காட்டும். பதிவிறக்கி நிறுவ Update now, தொடர்ந்து வேலை செய்ய Later ஐத் தேர்ந்தெடுங்கள். தலைப்புப் பட்டையிலுள்ள புதுப்பிப்புப் பொத்தானும் கைமுறையாகச் சரிபார்க்கும்.'),
        fig('install-update', L('The update message with Update now and Later', 'Update now සහ Later සහිත යාවත්කාලීන පණිවිඩය', 'Update now மற்றும் Later உடன் புதுப்பிப்புச் செய்தி')),
      ),
      tip([L('Your cheques, payees and settings are kept when you update. A copy of the database is made before a new version changes it.', 'යාවත්කාලීන කිරීමේදී ඔබේ චෙක්පත්, ලබන්නන් සහ සැකසුම් රැඳේ. නව අනුවාදයක් දත්ත සමුදාය වෙනස් කිරීමට පෙර එහි පිටපතක් සාදනු ලැබේ.', 'புதுப்பிக்கும்போது உங்கள் காசோலைகள், பெறுநர்கள், அமைப்புகள் காக்கப்படும். புதிய பதிப்பு தரவுத்தளத்தை மாற்றும் முன் அதன் நகல் எடுக்கப்படும்.')], L('After updating', 'යාවත්කාලීන කිරීමෙන් පසු', 'புதுப்பித்த பின்')),
      faq([
        {
          q: L('Vesk says it is already running.', 'Vesk දැනටමත් ධාවනය වන බව පවසයි.', 'Vesk ஏற்கனவே இயங்குவதாகச் சொல்கிறது.'),
          a: L('Only one copy runs at a time. Starting it again brings the open window forward; look for the icon in the tray.', 'එක් වරකට එක් පිටපතක් පමණක් ධාවනය වේ. නැවත ආරම්භ කිරීමෙන් විවෘත කවුළුව ඉදිරියට එයි; tray එකේ අයිකනය සොයන්න.', 'ஒரே நேரத்தில் ஒரு பிரதி மட்டுமே இயங்கும். மீண்டும் தொடங்கினால் திறந்த சாளரம் முன்னே வரும்; tray இல் உள்ள சின்னத்தைத் தேடுங்கள்.'),
        },
      ]),
    ],
  },
  {
    n: 2,
    slug: 'printers',
    title: L('Printer setup & calibration', 'මුද්‍රණ යන්ත්‍ර සැකසීම සහ ක්‍රමාංකනය', 'அச்சுப்பொறி அமைப்பு மற்றும் அளவுத்திருத்தம்'),
    lead: L('A cheque leaf is 178 × 90 mm. Set up each printer once and Vesk prints to it silently.', 'චෙක් පත්‍රයක් 178 × 90 mm වේ. සෑම මුද්‍රණ යන්ත්‍රයක්ම එක් වරක් සකසන්න; ඉන්පසු Vesk නිහඬව මුද්‍රණය කරයි.', 'காசோலைத் தாள் 178 × 90 mm. ஒவ்வொரு அச்சுப்பொறியையும் ஒருமுறை அமைத்தால் Vesk அமைதியாக அச்சிடும்.'),
    description: L('Feeding, the set-up wizard and calibration.', 'පෝෂණය, සැකසුම් විශාරද සහ ක්‍රමාංකනය.', 'செலுத்துதல், அமைப்பு வழிகாட்டி, அளவுத்திருத்தம்.'),
    blocks: [
      {
        type: 'table',
        head: [L('Printer', 'මුද්‍රණ යන්ත්‍රය', 'அச்சுப்பொறி'), L('Feed', 'පෝෂණය', 'செலுத்தல்'), L('Paper', 'කඩදාසිය', 'காகிதம்')],
        rows: [
          [L('Inkjet, rear tray', 'Inkjet, පසු තැටිය', 'Inkjet, பின் தட்டு'), L('Centre', 'මැද', 'மையம்'), L('Cheque size, turned', 'චෙක් ප්‍රමාණය, හරවා', 'காசோலை அளவு, திருப்பி')],
          [L('Inkjet, side guide', 'Inkjet, පැති මාර්ගෝපදේශය', 'Inkjet, பக்க வழிகாட்டி'), L('Side', 'පැත්ත', 'பக்கம்'), L('Cheque size, turned', 'චෙක් ප්‍රමාණය, හරවා', 'காசோலை அளவு, திருப்பி')],
          [L('Small laser, front tray', 'කුඩා ලේසර්, ඉදිරි තැටිය', 'சிறிய லேசர், முன் தட்டு'), L('Centre', 'මැද', 'மையம்'), L('Cheque size or A4', 'චෙක් ප්‍රමාණය හෝ A4', 'காசோலை அளவு அல்லது A4')],
        ],
      },
      textFigure(
        L('Turn the cheque 90° clockwise so that the date edge goes into the printer first.', 'දිනය ඇති දාරය මුලින්ම මුද්‍රණ යන්ත්‍රයට යන පරිදි චෙක්පත දක්ෂිණාවර්තව 90° හරවන්න.', 'தேதி விளிம்பு முதலில் அச்சுப்பொறிக்குள் செல்லும்படி காசோலையை வலஞ்சுழியாக 90° திருப்புங்கள்.'),
        fig('printers-turnCheque', L('A cheque turned 90° clockwise, date edge first', 'දක්ෂිණාවර්තව 90° හැරවූ චෙක්පත, දින දාරය මුලින්', 'வலஞ்சுழியாக 90° திருப்பிய காசோலை, தேதி விளிம்பு முதலில்')),
      ),
      textFigure(
        L('The printer set-up wizard opens before the first print: choose the printer, the feed type by its picture, the paper size, then print a test page.', 'පළමු මුද්‍රණයට පෙර මුද්‍රණ යන්ත්‍ර සැකසුම් විශාරදය විවෘත වේ: මුද්‍රණ යන්ත්‍රය, රූපයෙන් පෝෂණ වර්ගය, කඩදාසි ප්‍රමාණය තෝරා පරීක්ෂණ පිටුවක් මුද්‍රණය කරන්න.', 'முதல் அச்சுக்கு முன் அச்சுப்பொறி அமைப்பு வழிகாட்டி திறக்கும்: அச்சுப்பொறி, படத்தின் மூலம் செலுத்தும் வகை, காகித அளவு ஆகியவற்றைத் தேர்ந்து சோதனைப் பக்கத்தை அச்சிடுங்கள்.'),
        fig('printers-wizardSteps', L('The four wizard steps, step 2 with its pictures', 'විශාරදයේ පියවර හතර, පියවර 2 රූප සමඟ', 'வழிகாட்டியின் நான்கு படிகள், படி 2 படங்களுடன்')),
      ),
      {
        type: 'printerCard',
        id: 'centre',
        kicker: L('Centre feed', 'මැද පෝෂණය', 'மையச் செலுத்தல்'),
        title: L('Inkjet rear tray', 'Inkjet පසු තැටිය', 'Inkjet பின் தட்டு'),
        models: L('Most inkjet printers', 'බොහෝ inkjet මුද්‍රණ යන්ත්‍ර', 'பெரும்பாலான inkjet அச்சுப்பொறிகள்'),
        steps: [
          L('Put the turned cheque in the middle of the tray, date edge down.', 'හැරවූ චෙක්පත දින දාරය පහළට සිටින සේ තැටියේ මැද තබන්න.', 'திருப்பிய காசோலையைத் தேதி விளிம்பு கீழே இருக்கும்படி தட்டின் நடுவில் வையுங்கள்.'),
          L('Slide both guides until they touch the cheque.', 'මාර්ගෝපදේශ දෙකම චෙක්පත ස්පර්ශ වන තෙක් ලිස්සන්න.', 'இரு வழிகாட்டிகளும் காசோலையைத் தொடும்வரை நகர்த்துங்கள்.'),
        ],
        figure: fig('printers-centreFeed', L('A cheque centred between two guides', 'මාර්ගෝපදේශ දෙකක් අතර මැද චෙක්පතක්', 'இரு வழிகாட்டிகளுக்கு நடுவே காசோலை')),
      },
      {
        type: 'printerCard',
        id: 'side',
        kicker: L('Side feed', 'පැති පෝෂණය', 'பக்கச் செலுத்தல்'),
        title: L('Tray with one fixed side', 'එක් ස්ථාවර පැත්තක් සහිත තැටිය', 'ஒரு நிலையான பக்கமுள்ள தட்டு'),
        steps: [
          L('Put the cheque against the right side of the tray.', 'චෙක්පත තැටියේ දකුණු පැත්තට තබන්න.', 'காசோலையைத் தட்டின் வலப்பக்கத்தை ஒட்டி வையுங்கள்.'),
          L('Move the left guide until it touches the cheque.', 'වම් මාර්ගෝපදේශය චෙක්පත ස්පර්ශ වන තෙක් ගෙන යන්න.', 'இடது வழிகாட்டி காசோலையைத் தொடும்வரை நகர்த்துங்கள்.'),
        ],
        figure: fig('printers-sideFeed', L('A cheque against the right side, the left guide touching it', 'දකුණු පැත්තට තබා ඇති චෙක්පත, වම් මාර්ගෝපදේශය ස්පර්ශ වෙමින්', 'வலப்பக்கம் ஒட்டிய காசோலை, இடது வழிகாட்டி தொட்டபடி')),
        note: { kind: 'tip', text: L('Dot-matrix printers feed the same way; use cheque-size paper.', 'Dot-matrix මුද්‍රණ යන්ත්‍රද එලෙසම පෝෂණය කරයි; චෙක් ප්‍රමාණයේ කඩදාසි භාවිත කරන්න.', 'Dot-matrix அச்சுப்பொறிகளும் இதே முறையில் செலுத்தும்; காசோலை அளவுக் காகிதத்தைப் பயன்படுத்துங்கள்.') },
      },
      {
        type: 'printerCard',
        id: 'front',
        kicker: L('Front tray', 'ඉදිරි තැටිය', 'முன் தட்டு'),
        title: L('Small laser printer', 'කුඩා ලේසර් මුද්‍රණ යන්ත්‍රය', 'சிறிய லேசர் அச்சுப்பொறி'),
        steps: [L('Centre the cheque between the two guides of the front tray.', 'ඉදිරි තැටියේ මාර්ගෝපදේශ දෙක අතර චෙක්පත මැදට තබන්න.', 'முன் தட்டின் இரு வழிகாட்டிகளுக்கும் நடுவே காசோலையை வையுங்கள்.')],
        figure: fig('printers-laserFeed', L("A laser printer's front tray with a centred cheque", 'මැදට තැබූ චෙක්පතක් සහිත ලේසර් මුද්‍රණ යන්ත්‍රයේ ඉදිරි තැටිය', 'நடுவில் காசோலையுடன் லேசர் அச்சுப்பொறியின் முன் தட்டு')),
      },
      textFigure(
        L('Paper size: with A4 the cheque sits inside the page; with cheque-size paper the leaf goes in turned, 90 mm side first.', 'කඩදාසි ප්‍රමාණය: A4 සමඟ චෙක්පත පිටුව තුළ පිහිටයි; චෙක් ප්‍රමාණයේ කඩදාසි සමඟ පත්‍රය හරවා, 90 mm පැත්ත මුලින් යයි.', 'காகித அளவு: A4 இல் காசோலை பக்கத்தினுள் இருக்கும்; காசோலை அளவுக் காகிதத்தில் தாள் திருப்பி, 90 mm பக்கம் முதலில் செல்லும்.'),
        fig('printers-paperSize', L('An A4 page with a cheque inside, and cheque-size paper turned', 'චෙක්පතක් සහිත A4 පිටුවක් සහ හරවූ චෙක් ප්‍රමාණයේ කඩදාසි', 'காசோலையுடன் A4 பக்கம், திருப்பிய காசோலை அளவுக் காகிதம்')),
      ),
      section('calibrate', L('Test and calibration', 'පරීක්ෂණය සහ ක්‍රමාංකනය', 'சோதனை மற்றும் அளவுத்திருத்தம்'), [
        textFigure(
          L('The test page shows a dashed outline of the leaf, cross hairs and a millimetre ruler; the arrow marks the edge that goes in first.', 'පරීක්ෂණ පිටුව පත්‍රයේ ඉරි සහිත දළ සටහන, හරස් රේඛා සහ මිලිමීටර් පාලකයක් පෙන්වයි; ඊතලය මුලින් යන දාරය දක්වයි.', 'சோதனைப் பக்கம் தாளின் புள்ளிக்கோட்டு வெளிக்கோடு, குறுக்குக் கோடுகள், மில்லிமீட்டர் அளவுகோல் ஆகியவற்றைக் காட்டும்; அம்புக்குறி முதலில் செல்லும் விளிம்பைக் காட்டும்.'),
          fig('printers-testSheet', L('The printed test page', 'මුද්‍රිත පරීක්ෂණ පිටුව', 'அச்சிட்ட சோதனைப் பக்கம்')),
        ),
        textFigure(
          L('Measuring: print the calibration sheet on plain paper, measure crosses A and B with a ruler and type the distances in.', 'මැනීම: ක්‍රමාංකන පත්‍රය සාමාන්‍ය කඩදාසියක මුද්‍රණය කර, A සහ B හරස් ලකුණු පාලකයකින් මැන දුර ඇතුළත් කරන්න.', 'அளவிடுதல்: அளவுத்திருத்தத் தாளைச் சாதாரணக் காகிதத்தில் அச்சிட்டு, A, B குறுக்குகளை அளவுகோலால் அளந்து தூரங்களை உள்ளிடுங்கள்.'),
          fig('printers-calibSheet', L('The calibration sheet with crosses A and B', 'A සහ B හරස් ලකුණු සහිත ක්‍රමාංකන පත්‍රය', 'A, B குறுக்குகளுடன் அளவுத்திருத்தத் தாள்')),
        ),
        textFigure(
          L('Fine-tuning: when the text lands a little off its boxes, move it with the arrow buttons and print again.', 'සියුම් සැකසීම: පෙළ එහි කොටුවලින් මඳක් ඉවතට වැටෙන විට, ඊතල බොත්තම්වලින් එය ගෙන ගොස් නැවත මුද්‍රණය කරන්න.', 'நுண் திருத்தம்: எழுத்து அதன் பெட்டிகளிலிருந்து சற்று விலகினால், அம்புப் பொத்தான்களால் நகர்த்தி மீண்டும் அச்சிடுங்கள்.'),
          fig('printers-fineTune', L('Text slightly off its boxes beside four arrow buttons', 'ඊතල බොත්තම් හතරක් අසල කොටුවලින් මඳක් ඉවතට ගිය පෙළ', 'நான்கு அம்புப் பொத்தான்களுக்கு அருகே பெட்டிகளிலிருந்து சற்று விலகிய எழுத்து')),
        ),
        warn([L('Always make a last test on plain paper before printing on a real cheque leaf.', 'සැබෑ චෙක් පත්‍රයක මුද්‍රණය කිරීමට පෙර සෑම විටම සාමාන්‍ය කඩදාසියක අවසන් පරීක්ෂණයක් කරන්න.', 'உண்மையான காசோலைத் தாளில் அச்சிடும் முன் எப்போதும் சாதாரணக் காகிதத்தில் இறுதிச் சோதனை செய்யுங்கள்.')]),
      ]),
    ],
  },
  {
    n: 3,
    slug: 'alignment',
    title: L('Bank layouts', 'බැංකු පිරිසැලසුම්', 'வங்கி அமைப்புகள்'),
    lead: L("Each bank's cheque has its own layout of fields in millimetres.", 'සෑම බැංකුවකම චෙක්පතට මිලිමීටර්වලින් ක්ෂේත්‍රවල තමන්ගේම පිරිසැලසුමක් ඇත.', 'ஒவ்வொரு வங்கியின் காசோலைக்கும் மில்லிமீட்டரில் அதன் சொந்தப் புல அமைப்பு உண்டு.'),
    description: L('Changing, testing and sharing layouts.', 'පිරිසැලසුම් වෙනස් කිරීම, පරීක්ෂා කිරීම සහ බෙදාගැනීම.', 'அமைப்புகளை மாற்றுதல், சோதித்தல், பகிர்தல்.'),
    blocks: [
      textFigure(
        L("When every bank prints off by the same amount, calibrate the printer. When only one bank's cheque is off, change that bank's layout.", 'සෑම බැංකුවක්ම එකම ප්‍රමාණයකින් ඉවතට මුද්‍රණය වේ නම් මුද්‍රණ යන්ත්‍රය ක්‍රමාංකනය කරන්න. එක් බැංකුවක චෙක්පත පමණක් ඉවතට යයි නම් එම බැංකුවේ පිරිසැලසුම වෙනස් කරන්න.', 'எல்லா வங்கிகளும் ஒரே அளவு விலகி அச்சானால் அச்சுப்பொறியை அளவுத்திருத்துங்கள். ஒரு வங்கியின் காசோலை மட்டும் விலகினால் அந்த வங்கியின் அமைப்பை மாற்றுங்கள்.'),
        fig('alignment-calibOrLayout', L('Calibrate when all banks are off, change the layout when one is', 'සියලු බැංකු ඉවතට නම් ක්‍රමාංකනය, එකක් නම් පිරිසැලසුම', 'எல்லா வங்கிகளும் விலகினால் அளவுத்திருத்தம், ஒன்று என்றால் அமைப்பு மாற்றம்')),
      ),
      textFigure(
        L('Open Settings (Alt+S), Alignment. X moves a field to the right, Y moves it down, both in millimetres. Test on plain paper, then save.', 'සැකසුම් (Alt+S), Alignment විවෘත කරන්න. X ක්ෂේත්‍රයක් දකුණට, Y පහළට ගෙන යයි, දෙකම මිලිමීටර්වලින්. සාමාන්‍ය කඩදාසියක පරීක්ෂා කර සුරකින්න.', 'Settings (Alt+S), Alignment ஐத் திறக்கவும். X புலத்தை வலப்பக்கமும், Y கீழேயும் நகர்த்தும், இரண்டும் மில்லிமீட்டரில். சாதாரணக் காகிதத்தில் சோதித்துச் சேமியுங்கள்.'),
        fig('alignment-coordinates', L('A cheque with X to the right and Y downwards', 'X දකුණට සහ Y පහළට සහිත චෙක්පතක්', 'X வலப்புறம், Y கீழ்நோக்கி உள்ள காசோலை')),
      ),
      {
        type: 'defs',
        items: [
          { term: L('Date', 'දිනය', 'தேதி'), desc: L('The eight date boxes.', 'දින කොටු අට.', 'எட்டுத் தேதிப் பெட்டிகள்.') },
          { term: L('Payee', 'ලබන්නා', 'பெறுநர்'), desc: L('The pay line.', 'ගෙවීම් පේළිය.', 'செலுத்து வரி.') },
          { term: L('Amount in words', 'වචනවලින් මුදල', 'எழுத்தில் தொகை'), desc: L('Up to three lines.', 'පේළි තුනක් දක්වා.', 'மூன்று வரிகள் வரை.') },
          { term: L('Amount', 'මුදල', 'தொகை'), desc: L('The figures box.', 'ඉලක්කම් කොටුව.', 'எண் பெட்டி.') },
        ],
      },
      textFigure(
        L('When the maker publishes updated layouts, Vesk offers them: tick the banks, choose Apply, and Undo brings the old layout back.', 'නිෂ්පාදකයා යාවත්කාලීන පිරිසැලසුම් නිකුත් කළ විට Vesk ඒවා පිරිනමයි: බැංකු සලකුණු කර Apply තෝරන්න; Undo පැරණි පිරිසැලසුම නැවත ගෙනේ.', 'தயாரிப்பாளர் புதுப்பித்த அமைப்புகளை வெளியிட்டால் Vesk அவற்றை வழங்கும்: வங்கிகளைக் குறித்து Apply ஐத் தேர்ந்தெடுங்கள்; Undo பழைய அமைப்பை மீட்கும்.'),
        fig('alignment-layoutUpdate', L('The updated-layout window with two ticked banks', 'සලකුණු කළ බැංකු දෙකක් සහිත යාවත්කාලීන පිරිසැලසුම් කවුළුව', 'குறித்த இரு வங்கிகளுடன் புதுப்பித்த அமைப்புச் சாளரம்')),
      ),
      textFigure(
        L("A new cheque-book design? Save that bank's layout as a JSON file and send it to the maker.", 'නව චෙක් පොත් සැලසුමක්ද? එම බැංකුවේ පිරිසැලසුම JSON ගොනුවක් ලෙස සුරක නිෂ්පාදකයාට යවන්න.', 'புதிய காசோலைப் புத்தக வடிவமா? அந்த வங்கியின் அமைப்பை JSON கோப்பாகச் சேமித்துத் தயாரிப்பாளருக்கு அனுப்புங்கள்.'),
        fig('alignment-sendLayout', L('A layout saved as JSON and sent to the maker', 'JSON ලෙස සුරකින ලද පිරිසැලසුමක් නිෂ්පාදකයාට යැවීම', 'JSON ஆகச் சேமித்த அமைப்பு தயாரிப்பாளருக்கு அனுப்பப்படுகிறது')),
      ),
    ],
  },
  {
    n: 4,
    slug: 'cheques',
    title: L('Writing & printing cheques', 'චෙක්පත් ලිවීම සහ මුද්‍රණය', 'காசோலைகளை எழுதுதல் மற்றும் அச்சிடுதல்'),
    lead: L('Fill in the form on the left; the preview on the right shows the cheque as it will print.', 'වම් පැත්තේ පෝරමය පුරවන්න; දකුණේ පෙරදසුන චෙක්පත මුද්‍රණය වන ආකාරය පෙන්වයි.', 'இடப்பக்கப் படிவத்தை நிரப்புங்கள்; வலப்பக்க முன்னோட்டம் காசோலை அச்சாகும் விதத்தைக் காட்டும்.'),
    description: L('The form, direct orders and printing.', 'පෝරමය, සෘජු නියෝග සහ මුද්‍රණය.', 'படிவம், நேரடி உத்தரவுகள், அச்சிடுதல்.'),
    blocks: [
      textFigure(
        L('Choose the bank (Alt+B), the cheque date (Alt+D), the payee (Alt+P) and the amount (Alt+A). The amount in words is written for you. Saved payees are suggested as you type.', 'බැංකුව (Alt+B), චෙක් දිනය (Alt+D), ලබන්නා (Alt+P) සහ මුදල (Alt+A) තෝරන්න. වචනවලින් මුදල ඔබ වෙනුවෙන් ලියැවේ. ඔබ ටයිප් කරන විට සුරකින ලද ලබන්නන් යෝජනා වේ.', 'வங்கி (Alt+B), காசோலைத் தேதி (Alt+D), பெறுநர் (Alt+P), தொகை (Alt+A) ஆகியவற்றைத் தேர்ந்தெடுங்கள். எழுத்தில் தொகை தானாக எழுதப்படும். தட்டச்சு செய்யும்போது சேமித்த பெறுநர்கள் பரிந்துரைக்கப்படுவர்.'),
        fig('cheques-chequeForm', L('The main form with bank, date, payee, amount and print', 'බැංකුව, දිනය, ලබන්නා, මුදල සහ මුද්‍රණය සහිත ප්‍රධාන පෝරමය', 'வங்கி, தேதி, பெறுநர், தொகை, அச்சிடுதலுடன் முதன்மைப் படிவம்')),
      ),
      p(L('Direct orders (Alt+O) add crossings such as Cross (//), A/C Payee and Not Negotiable, or cut "Bearer".', 'සෘජු නියෝග (Alt+O) Cross (//), A/C Payee සහ Not Negotiable වැනි රේඛා එක් කරයි, නැතහොත් "Bearer" කපා හරියි.', 'நேரடி உத்தரவுகள் (Alt+O) Cross (//), A/C Payee, Not Negotiable போன்ற குறுக்குக்கோடுகளைச் சேர்க்கும், அல்லது "Bearer" ஐ வெட்டும்.')),
      textFigure(
        L('Print (Ctrl+Enter) asks you to confirm, records the cheque and prints it on your printer. The arrow beside the button offers Print with dialog and Printer setup, and shows which printer is used.', 'මුද්‍රණය (Ctrl+Enter) තහවුරු කිරීම ඉල්ලා, චෙක්පත ලියාපදිංචි කර ඔබේ මුද්‍රණ යන්ත්‍රයේ මුද්‍රණය කරයි. බොත්තම අසල ඊතලය Print with dialog සහ Printer setup ලබා දී භාවිත වන මුද්‍රණ යන්ත්‍රය පෙන්වයි.', 'அச்சிடு (Ctrl+Enter) உறுதிப்படுத்தக் கேட்டு, காசோலையைப் பதிவுசெய்து உங்கள் அச்சுப்பொறியில் அச்சிடும். பொத்தானருகே உள்ள அம்பு Print with dialog, Printer setup ஆகியவற்றை வழங்கி, பயன்படும் அச்சுப்பொறியைக் காட்டும்.'),
        fig('cheques-printMenu', L('The print button with its menu', 'මෙනුව සහිත මුද්‍රණ බොත්තම', 'பட்டியுடன் அச்சுப் பொத்தான்')),
      ),
      {
        type: 'table',
        head: [L('Shortcut', 'කෙටිමඟ', 'குறுக்குவழி'), L('Action', 'ක්‍රියාව', 'செயல்')],
        rows: [
          [{ code: 'Ctrl + Enter' }, L('Print', 'මුද්‍රණය', 'அச்சிடு')],
          [{ code: 'Alt + C' }, L('Clear the form', 'පෝරමය හිස් කරන්න', 'படிவத்தை அழி')],
          [{ code: 'Alt + R' }, L('Reports', 'වාර්තා', 'அறிக்கைகள்')],
          [{ code: 'Alt + U' }, L('This guide', 'මෙම මාර්ගෝපදේශය', 'இந்த வழிகாட்டி')],
        ],
      },
      warn([L('A cheque number already printed for the same bank is flagged before you print.', 'එකම බැංකුවට දැනටමත් මුද්‍රණය කළ චෙක් අංකයක් මුද්‍රණයට පෙර සලකුණු කෙරේ.', 'அதே வங்கிக்கு ஏற்கனவே அச்சிட்ட காசோலை எண் அச்சிடும் முன் சுட்டிக்காட்டப்படும்.')], L('Cheque numbers', 'චෙක් අංක', 'காசோலை எண்கள்')),
    ],
  },
  {
    n: 5,
    slug: 'branding',
    title: L('Branding & company details', 'සන්නාමකරණය සහ සමාගම් විස්තර', 'வர்த்தக அடையாளம் மற்றும் நிறுவன விவரங்கள்'),
    lead: L('One logo, seal and signature are used for all banks.', 'සියලු බැංකු සඳහා එක් ලාංඡනයක්, මුද්‍රාවක් සහ අත්සනක් භාවිත වේ.', 'எல்லா வங்கிகளுக்கும் ஒரே சின்னம், முத்திரை, கையொப்பம் பயன்படும்.'),
    description: L('Logo, seal, signature and company details.', 'ලාංඡනය, මුද්‍රාව, අත්සන සහ සමාගම් විස්තර.', 'சின்னம், முத்திரை, கையொப்பம், நிறுவன விவரங்கள்.'),
    blocks: [
      textFigure(
        L('In Settings, Branding, add the logo (top left) and the seal and signature (above the signature line), and move them into place.', 'සැකසුම්, Branding හි ලාංඡනය (ඉහළ වම) සහ මුද්‍රාව සහ අත්සන (අත්සන් පේළියට ඉහළින්) එක් කර ඒවා ස්ථානගත කරන්න.', 'Settings, Branding இல் சின்னத்தை (மேல் இடது), முத்திரை, கையொப்பத்தை (கையொப்ப வரிக்கு மேல்) சேர்த்து இடத்தில் வையுங்கள்.'),
        fig('branding-brandingAssets', L('A cheque with logo, seal and signature', 'ලාංඡනය, මුද්‍රාව සහ අත්සන සහිත චෙක්පතක්', 'சின்னம், முத்திரை, கையொப்பத்துடன் காசோலை')),
      ),
      p(L('The company name, address and phone entered there appear on payment vouchers.', 'එහි ඇතුළත් කළ සමාගම් නාමය, ලිපිනය සහ දුරකථනය ගෙවීම් වවුචර්වල දිස් වේ.', 'அங்கு உள்ளிட்ட நிறுவனப் பெயர், முகவரி, தொலைபேசி கட்டணச் சீட்டுகளில் தோன்றும்.')),
      tip([L('Use a PNG with a transparent background for the seal and signature.', 'මුද්‍රාව සහ අත්සන සඳහා විනිවිද පෙනෙන පසුබිමක් සහිත PNG භාවිත කරන්න.', 'முத்திரை, கையொப்பத்துக்கு வெளிப்படையான பின்னணியுடன் PNG பயன்படுத்துங்கள்.')]),
    ],
  },
  {
    n: 6,
    slug: 'vouchers',
    title: L('Payment vouchers', 'ගෙවීම් වවුචර්', 'கட்டணச் சீட்டுகள்'),
    lead: L('A voucher explains what a printed cheque pays for.', 'මුද්‍රිත චෙක්පතක් ගෙවන්නේ කුමක් සඳහාදැයි වවුචරයක් පැහැදිලි කරයි.', 'அச்சிட்ட காசோலை எதற்காகச் செலுத்துகிறது என்பதைச் சீட்டு விளக்கும்.'),
    description: L('Creating and reprinting vouchers.', 'වවුචර් සෑදීම සහ නැවත මුද්‍රණය.', 'சீட்டுகளை உருவாக்குதல், மீண்டும் அச்சிடுதல்.'),
    blocks: [
      textFigure(
        L('Open the voucher of a printed cheque from its row in the history. Its lines must add up to the cheque amount before it can be saved.', 'ඉතිහාසයේ පේළියෙන් මුද්‍රිත චෙක්පතක වවුචරය විවෘත කරන්න. එය සුරැකීමට පෙර එහි පේළි චෙක් මුදලට සමාන විය යුතුය.', 'வரலாற்றில் அதன் வரிசையிலிருந்து அச்சிட்ட காசோலையின் சீட்டைத் திறக்கவும். சேமிக்கும் முன் அதன் வரிகளின் கூட்டுத்தொகை காசோலைத் தொகைக்குச் சமமாக வேண்டும்.'),
        fig('vouchers-voucherBalance', L('A cheque of 25,000.00 and a voucher whose lines add up to it', '25,000.00 චෙක්පතක් සහ එයට සමාන වන පේළි සහිත වවුචරයක්', '25,000.00 காசோலையும் அதற்குச் சமமான வரிகளுடன் சீட்டும்')),
      ),
      faq([
        {
          q: L('Can I print a voucher again?', 'වවුචරයක් නැවත මුද්‍රණය කළ හැකිද?', 'சீட்டை மீண்டும் அச்சிட முடியுமா?'),
          a: L('Yes: open it again from the cheque and print or save it as PDF.', 'ඔව්: චෙක්පතෙන් එය නැවත විවෘත කර මුද්‍රණය කරන්න හෝ PDF ලෙස සුරකින්න.', 'ஆம்: காசோலையிலிருந்து மீண்டும் திறந்து அச்சிடுங்கள் அல்லது PDF ஆகச் சேமியுங்கள்.'),
        },
      ]),
    ],
  },
  {
    n: 7,
    slug: 'reports',
    title: L('Reports & cancelled cheques', 'වාර්තා සහ අවලංගු කළ චෙක්පත්', 'அறிக்கைகள் மற்றும் ரத்துசெய்த காசோலைகள்'),
    lead: L('Every printed cheque is kept in the register on this computer.', 'මුද්‍රණය කළ සෑම චෙක්පතක්ම මෙම පරිගණකයේ ලේඛනයේ තබා ඇත.', 'அச்சிட்ட ஒவ்வொரு காசோலையும் இந்தக் கணினியின் பதிவேட்டில் வைக்கப்படும்.'),
    description: L('Finding cheques, PDF reports, cancelling and deleting.', 'චෙක්පත් සෙවීම, PDF වාර්තා, අවලංගු කිරීම සහ මකා දැමීම.', 'காசோலைகளைத் தேடுதல், PDF அறிக்கைகள், ரத்து, நீக்கம்.'),
    blocks: [
      steps(
        [
          L('Filter the history by dates, or choose Show All.', 'ඉතිහාසය දින අනුව පෙරන්න, නැතහොත් Show All තෝරන්න.', 'வரலாற்றைத் தேதிகளால் வடிகட்டுங்கள், அல்லது Show All ஐத் தேர்ந்தெடுங்கள்.'),
          L('Save or print the history as a PDF with the buttons above it.', 'ඉහළ බොත්තම්වලින් ඉතිහාසය PDF ලෙස සුරකින්න හෝ මුද්‍රණය කරන්න.', 'மேலுள்ள பொத்தான்களால் வரலாற்றை PDF ஆகச் சேமியுங்கள் அல்லது அச்சிடுங்கள்.'),
          L('The full report (Alt+R) searches by payee and bank and exports reports.', 'සම්පූර්ණ වාර්තාව (Alt+R) ලබන්නා සහ බැංකුව අනුව සොයා වාර්තා අපනයනය කරයි.', 'முழு அறிக்கை (Alt+R) பெறுநர், வங்கி வாரியாகத் தேடி அறிக்கைகளை ஏற்றுமதி செய்யும்.'),
        ],
        L('Finding cheques:', 'චෙක්පත් සෙවීම:', 'காசோலைகளைத் தேடுதல்:'),
      ),
      textFigure(
        L('For 5 minutes after printing, a wrong print can be deleted with the master PIN. After that a cheque can only be cancelled; it stays in the register.', 'මුද්‍රණයෙන් පසු මිනිත්තු 5ක් තුළ වැරදි මුද්‍රණයක් ප්‍රධාන PIN අංකයෙන් මකා දැමිය හැක. ඉන්පසු චෙක්පතක් අවලංගු කළ හැක්කේ පමණි; එය ලේඛනයේ රැඳේ.', 'அச்சிட்ட 5 நிமிடங்களுக்குள் தவறான அச்சை முதன்மை PIN மூலம் நீக்கலாம். அதன் பின் காசோலையை ரத்து மட்டுமே செய்யலாம்; அது பதிவேட்டில் இருக்கும்.'),
        fig('reports-cancelOrDelete', L('Deletable for 5 minutes, afterwards only cancellable', 'මිනිත්තු 5ක් මකා දැමිය හැක, ඉන්පසු අවලංගු කළ හැක්කේ පමණි', '5 நிமிடங்கள் நீக்கலாம், பின் ரத்து மட்டும்')),
      ),
    ],
  },
  {
    n: 8,
    slug: 'backup',
    title: L('Backup & security', 'උපස්ථ සහ ආරක්ෂාව', 'காப்புப்பிரதி மற்றும் பாதுகாப்பு'),
    lead: L('Your data lives only on this computer: back it up.', 'ඔබේ දත්ත ඇත්තේ මෙම පරිගණකයේ පමණි: උපස්ථ කරන්න.', 'உங்கள் தரவு இந்தக் கணினியில் மட்டுமே உள்ளது: காப்புப்பிரதி எடுங்கள்.'),
    description: L('Backups, the master PIN and purging.', 'උපස්ථ, ප්‍රධාන PIN සහ ඉවත් කිරීම.', 'காப்புப்பிரதி, முதன்மை PIN, அழித்தல்.'),
    blocks: [
      textFigure(
        L('In Settings, Database, save a backup file and copy it to a USB drive. Restore reads such a file back.', 'සැකසුම්, Database හි උපස්ථ ගොනුවක් සුරක USB ධාවකයකට පිටපත් කරන්න. Restore එවැනි ගොනුවක් නැවත කියවයි.', 'Settings, Database இல் காப்புப்பிரதிக் கோப்பைச் சேமித்து USB இயக்ககத்துக்கு நகலெடுங்கள். Restore அத்தகைய கோப்பை மீண்டும் படிக்கும்.'),
        fig('backup-backupCopies', L('A backup file saved on the PC and copied to USB', 'පරිගණකයේ සුරක USB වෙත පිටපත් කළ උපස්ථ ගොනුවක්', 'கணினியில் சேமித்து USB க்கு நகலெடுத்த காப்புப்பிரதிக் கோப்பு')),
      ),
      p(L('Vesk also makes a safety copy of the database by itself before an update changes it.', 'යාවත්කාලීනයක් දත්ත සමුදාය වෙනස් කිරීමට පෙර Vesk තමා විසින්ම ආරක්ෂිත පිටපතක් සාදයි.', 'புதுப்பிப்பு தரவுத்தளத்தை மாற்றும் முன் Vesk தானாகவே பாதுகாப்பு நகலை எடுக்கும்.')),
      textFigure(
        L('The master PIN (6 to 8 digits) guards deletions. Forgotten it? Send the recovery request code to the maker and enter the response code with a new PIN.', 'ප්‍රධාන PIN අංකය (ඉලක්කම් 6 සිට 8) මකා දැමීම් ආරක්ෂා කරයි. අමතකද? ප්‍රතිසාධන ඉල්ලීම් කේතය නිෂ්පාදකයාට යවා ප්‍රතිචාර කේතය නව PIN එකක් සමඟ ඇතුළත් කරන්න.', 'முதன்மை PIN (6 முதல் 8 இலக்கங்கள்) நீக்கங்களைப் பாதுகாக்கும். மறந்துவிட்டீர்களா? மீட்புக் கோரிக்கைக் குறியீட்டைத் தயாரிப்பாளருக்கு அனுப்பி, பதில் குறியீட்டைப் புதிய PIN உடன் உள்ளிடுங்கள்.'),
        fig('backup-pinRecovery', L('The recovery request code and the response code with a new PIN', 'ප්‍රතිසාධන ඉල්ලීම් කේතය සහ නව PIN සමඟ ප්‍රතිචාර කේතය', 'மீட்புக் கோரிக்கைக் குறியீடும் புதிய PIN உடன் பதில் குறியீடும்')),
      ),
      warn([L('Purging old cheques and vouchers cannot be undone: take a backup first.', 'පැරණි චෙක්පත් සහ වවුචර් ඉවත් කිරීම අහෝසි කළ නොහැක: පළමුව උපස්ථයක් ගන්න.', 'பழைய காசோலைகள், சீட்டுகளை அழிப்பதைத் திரும்பப்பெற முடியாது: முதலில் காப்புப்பிரதி எடுங்கள்.')]),
    ],
  },
  {
    n: 9,
    slug: 'help',
    title: L('Help & Diagnostics', 'උදව් සහ රෝග විනිශ්චය', 'உதவி மற்றும் கண்டறிதல்'),
    lead: L('Where to look when something goes wrong.', 'යමක් වැරදුණු විට බැලිය යුතු තැන.', 'ஏதாவது தவறினால் எங்கே பார்ப்பது.'),
    description: L('Problems, support and the diagnostics report.', 'ගැටලු, සහාය සහ රෝග විනිශ්චය වාර්තාව.', 'சிக்கல்கள், உதவி, கண்டறிதல் அறிக்கை.'),
    blocks: [
      {
        type: 'table',
        head: [L('Problem', 'ගැටලුව', 'சிக்கல்'), L('Read', 'කියවන්න', 'படிக்கவும்')],
        rows: [
          [L('Every bank prints off', 'සෑම බැංකුවක්ම ඉවතට මුද්‍රණය වේ', 'எல்லா வங்கிகளும் விலகி அச்சாகின்றன'), L('2. Printer setup & calibration', '2. මුද්‍රණ යන්ත්‍ර සැකසීම', '2. அச்சுப்பொறி அமைப்பு')],
          [L('One bank prints off', 'එක් බැංකුවක් ඉවතට මුද්‍රණය වේ', 'ஒரு வங்கி விலகி அச்சாகிறது'), L('3. Bank layouts', '3. බැංකු පිරිසැලසුම්', '3. வங்கி அமைப்புகள்')],
          [L('A wrong print', 'වැරදි මුද්‍රණයක්', 'தவறான அச்சு'), L('7. Reports & cancelled cheques', '7. වාර්තා සහ අවලංගු චෙක්පත්', '7. அறிக்கைகள், ரத்து')],
          [L('Forgotten PIN', 'අමතක වූ PIN', 'மறந்த PIN'), L('8. Backup & security', '8. උපස්ථ සහ ආරක්ෂාව', '8. காப்புப்பிரதி, பாதுகாப்பு')],
        ],
      },
      textFigure(
        L('Customer support in the header shows the support contact. Its Diagnostics button opens a report of this installation; copy or save it and send it to the maker. It holds versions, printers and counts, never cheque details.', 'ශීර්ෂයේ ඇති Customer support සහාය සම්බන්ධතාව පෙන්වයි. එහි Diagnostics බොත්තම මෙම ස්ථාපනයේ වාර්තාවක් විවෘත කරයි; එය පිටපත් කර හෝ සුරක නිෂ්පාදකයාට යවන්න. එහි අනුවාද, මුද්‍රණ යන්ත්‍ර සහ ගණන් ඇති අතර චෙක් විස්තර කිසිවිටෙක නැත.', 'தலைப்பிலுள்ள Customer support உதவித் தொடர்பைக் காட்டும். அதன் Diagnostics பொத்தான் இந்த நிறுவலின் அறிக்கையைத் திறக்கும்; அதை நகலெடுத்து அல்லது சேமித்துத் தயாரிப்பாளருக்கு அனுப்புங்கள். அதில் பதிப்புகள், அச்சுப்பொறிகள், எண்ணிக்கைகள் உள்ளன; காசோலை விவரங்கள் ஒருபோதும் இல்லை.'),
        fig('help-diagnostics', L('Customer support, Diagnostics, Copy report, to the maker', 'Customer support, Diagnostics, Copy report, නිෂ්පාදකයාට', 'Customer support, Diagnostics, Copy report, தயாரிப்பாளருக்கு')),
      ),
    ],
  },
];

const names: Record<string, T> = {
  install: L('Installation & updates', 'ස්ථාපනය සහ යාවත්කාලීන', 'நிறுவல் மற்றும் புதுப்பிப்புகள்'),
  printers: L('Printer setup & calibration', 'මුද්‍රණ යන්ත්‍ර සැකසීම', 'அச்சுப்பொறி அமைப்பு'),
  alignment: L('Bank layouts', 'බැංකු පිරිසැලසුම්', 'வங்கி அமைப்புகள்'),
  cheques: L('Writing & printing cheques', 'චෙක්පත් ලිවීම සහ මුද්‍රණය', 'காசோலை எழுதுதல், அச்சிடுதல்'),
  branding: L('Branding & company details', 'සන්නාමකරණය සහ සමාගම් විස්තර', 'அடையாளம், நிறுவன விவரங்கள்'),
  vouchers: L('Payment vouchers', 'ගෙවීම් වවුචර්', 'கட்டணச் சீட்டுகள்'),
  reports: L('Reports & cancelled cheques', 'වාර්තා සහ අවලංගු චෙක්පත්', 'அறிக்கைகள், ரத்துசெய்தவை'),
  backup: L('Backup & security', 'උපස්ථ සහ ආරක්ෂාව', 'காப்புப்பிரதி, பாதுகாப்பு'),
  help: L('Help & Diagnostics', 'උදව් සහ රෝග විනිශ්චය', 'உதவி மற்றும் கண்டறிதல்'),
};

export const builtInGuide: GuideDocument = {
  toc: chapters.map((c) => ({ n: c.n, slug: c.slug, name: names[c.slug], ready: true })),
  chapters: chapters.map((c) => ({ ...c, updated: UPDATED })),
};
