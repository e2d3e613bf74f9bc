// One i18next instance with the three flat tables. Each feature keeps its keys in
// locales/<lang>/<feature>.ts (a default export of a flat key -> text map); they are merged here.
import i18next from 'i18next';

// The interface languages in the order pickers show them, with their own names.
export const uiLanguages = [
  { code: 'en', name: 'English' },
  { code: 'si', name: 'සිංහල' },
  { code: 'ta', name: 'தமிழ்' },
] as const;

export const languages = uiLanguages.map((l) => l.code) as readonly Language[];
export type Language = (typeof uiLanguages)[number]['code'];

// Values for {{name}} placeholders.
export type TranslateValues = Record<string, string | number>;
// The translation function every widget and dialog takes as `t`.
export type TFunction = (key: string, values?: TranslateValues) => string;

type Table = Record<string, string>;
const modules = import.meta.glob<{ default: Table }>('./locales/*/*.ts', { eager: true });

export function tablesByLanguage(): Record<Language, Table> {
  const out: Record<Language, Table> = { en: {}, si: {}, ta: {} };
  for (const [path, mod] of Object.entries(modules)) {
    const lang = path.split('/')[2] as Language;
    if (!(lang in out)) continue;
    for (const [key, text] of Object.entries(mod.default)) {
      if (key in out[lang]) throw new Error(`Translation key ${key} is defined twice for ${lang}`);
      out[lang][key] = text;
    }
  }
  return out;
}

const tables = tablesByLanguage();

export const i18n = i18next.createInstance();
// Synchronous: the tables are compiled in, and the first render must find them ready.
void i18n.init({
  resources: {
    en: { translation: tables.en },
    si: { translation: tables.si },
    ta: { translation: tables.ta },
  },
  lng: 'en',
  fallbackLng: 'en',
  supportedLngs: [...languages],
  keySeparator: false,
  nsSeparator: false,
  // Values go in unchanged; React renders them as text, so escaping here would show entities.
  interpolation: { escapeValue: false },
  // An empty text is a missing translation and falls back to English.
  returnEmptyString: false,
  returnNull: false,
  initAsync: false,
  showSupportNotice: false,
});

export function isLanguage(code: unknown): code is Language {
  return typeof code === 'string' && (languages as readonly string[]).includes(code);
}

// The text of a key in the current language; the default `t` of every widget.
export const translateText: TFunction = (key, values) => i18n.t(key, values ?? {}) as string;

// A translation function fixed to one language ("en" for anything that is not ours).
export function translatorFor(code: string): TFunction {
  const fixed = i18n.getFixedT(isLanguage(code) ? code : 'en');
  return (key, values) => fixed(key, values ?? {}) as string;
}

export default i18n;

// Switches the instance and the body's data-lang (which tightens the denser places in si and ta).
// The caller keeps the language as its own state and passes translatorFor(code) down as `t`.
export function applyUiLanguage(code: string): Language {
  const lang = isLanguage(code) ? code : 'en';
  void i18n.changeLanguage(lang);
  document.body.dataset.lang = lang;
  return lang;
}
