import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import i18n, { languages, tablesByLanguage, translateText, translatorFor, uiLanguages } from './index';

describe('translation functions', () => {
  beforeAll(() => {
    // Fixture keys: one only in English, one with an empty Sinhala text, one with a placeholder.
    i18n.addResource('en', 'translation', 'fxOnlyEnglish', 'Only in English');
    i18n.addResource('en', 'translation', 'fxEmpty', 'English fallback');
    i18n.addResource('si', 'translation', 'fxEmpty', '');
    i18n.addResource('en', 'translation', 'fxGreet', 'Pay {{name}} <b>now</b>');
    i18n.addResource('ta', 'translation', 'fxGreet', '{{name}} க்கு செலுத்து');
  });
  afterEach(() => i18n.changeLanguage('en'));

  it('lists the three languages in order with their own names', () => {
    expect(uiLanguages.map((l) => [l.code, l.name])).toEqual([
      ['en', 'English'],
      ['si', 'සිංහල'],
      ['ta', 'தமிழ்'],
    ]);
    expect(languages).toEqual(['en', 'si', 'ta']);
    expect(i18n.language).toBe('en');
  });

  it('follows the current language and falls back to English, then to the key', async () => {
    const { si, ta } = tablesByLanguage();
    await i18n.changeLanguage('si');
    expect(translateText('btnCancel')).toBe(si.btnCancel);
    expect(translateText('fxOnlyEnglish')).toBe('Only in English');
    expect(translateText('fxEmpty')).toBe('English fallback');
    expect(translateText('noSuchKeyAnywhere')).toBe('noSuchKeyAnywhere');
    await i18n.changeLanguage('ta');
    expect(translateText('btnCancel')).toBe(ta.btnCancel);
  });

  it('fills placeholders without escaping the values', () => {
    expect(translateText('fxGreet', { name: 'A & B <Ltd>' })).toBe('Pay A & B <Ltd> <b>now</b>');
    expect(translatorFor('ta')('fxGreet', { name: 'A & B' })).toBe('A & B க்கு செலுத்து');
  });

  it.each([
    ['si', 'si'],
    ['ta', 'ta'],
    ['en', 'en'],
    ['fr', 'en'],
    ['', 'en'],
    ['SI', 'en'],
  ])('translatorFor(%j) stays on %s whatever the current language', async (code, expected) => {
    const t = translatorFor(code);
    await i18n.changeLanguage(expected === 'si' ? 'ta' : 'si');
    expect(t('btnClose')).toBe(tablesByLanguage()[expected as 'en'].btnClose);
  });
});
