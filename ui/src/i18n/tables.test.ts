import { describe, expect, it } from 'vitest';
import { tablesByLanguage } from './index';

const placeholders = (text: string) => [...text.matchAll(/{{\s*(\w+)\s*}}/g)].map((m) => m[1]).sort();

describe('translation tables', () => {
  const { en, si, ta } = tablesByLanguage();

  it('have the same keys in all three languages', () => {
    const keys = Object.keys(en).sort();
    expect(Object.keys(si).sort()).toEqual(keys);
    expect(Object.keys(ta).sort()).toEqual(keys);
  });

  it('have no empty text and the same placeholders per key', () => {
    for (const [key, text] of Object.entries(en)) {
      for (const [lang, table] of [['si', si], ['ta', ta]] as const) {
        expect(table[key]?.trim(), `${lang}:${key}`).toBeTruthy();
        expect(placeholders(table[key] ?? ''), `${lang}:${key}`).toEqual(placeholders(text));
      }
      expect(text.trim(), `en:${key}`).toBeTruthy();
    }
  });

  // Codes, numbers and abbreviations ("A4", "PDF", "#") may stay as they are; words may not.
  it('translate every text that has words instead of copying the English', () => {
    const copies = Object.entries(en)
      .filter(([, text]) => /[a-z]{3,}/.test(text))
      .flatMap(([key, text]) => (['si', 'ta'] as const).filter((lang) => ({ si, ta })[lang][key] === text).map((lang) => `${lang}:${key}`));
    expect(copies).toEqual([]);
  });
});
