// One i18next instance with the three flat tables. Each feature keeps its keys in
// locales/<lang>/<feature>.ts (a default export of a flat key -> text map); they are merged here.
import i18next from 'i18next';

export const languages = ['en', 'si', 'ta'] as const;
export type Language = (typeof languages)[number];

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
void i18n.init({
  resources: {
    en: { translation: tables.en },
    si: { translation: tables.si },
    ta: { translation: tables.ta },
  },
  lng: 'en',
  fallbackLng: 'en',
  keySeparator: false,
  nsSeparator: false,
  interpolation: { escapeValue: false },
  returnEmptyString: false,
  initImmediate: false,
});

export default i18n;
