import { describe, expect, it } from 'vitest';
import { bankList } from './banks';
import {
  banksWithOwnLayout,
  builtInLayouts,
  commonBankLayout,
  defaultEditorLayout,
  effectiveBankLayout,
  toFlatLayout,
  type EditorLayout,
} from './layouts';

describe('builtInLayouts', () => {
  it('has an entry of its own for each of the 27 banks; the banks without a layout of their own share the common values', () => {
    expect(bankList).toHaveLength(27);
    expect(Object.keys(builtInLayouts)).toEqual(bankList);
    const entries = Object.values(builtInLayouts);
    expect(new Set(entries).size).toBe(27);
    const common = bankList.filter((bank) => !banksWithOwnLayout.includes(bank));
    expect(common).toHaveLength(22);
    for (const bank of common) expect(builtInLayouts[bank], bank).toEqual(commonBankLayout);
    builtInLayouts['Amana Bank'].dateLeft = 1;
    try {
      expect(builtInLayouts.Default.dateLeft).toBe(120);
      expect(commonBankLayout.dateLeft).toBe(120);
    } finally {
      builtInLayouts['Amana Bank'].dateLeft = 120;
    }
  });

  // Cells across the table, several per bank, with the ones that differ from the common layout.
  it.each([
    ['Default', { logoLeft: 10, stampLeft: 131, stampTop: 53, stampScale: 100, wordsLineWidth: undefined, dateSpace: 6.5, numTop: 36 }],
    ['Union Bank', { payLeft: 14, line3Top: 45, cutLeft: 137, sigScale: 100 }],
    ['BOC', { dateLeft: 120, wordsLineWidth: 87, logoLeft: 12, logoTop: 63, logoScale: 16, stampLeft: 115, stampTop: 50, stampScale: 162 }],
    ['Commercial Bank', { dateLeft: 117, dateTop: 8.5, payTop: 22, numTop: 40, line1Top: 33, line2Top: 41, line3Top: 49, acLeft: 65, acTop: 16, cutTop: 27, logoTop: 62, stampScale: 165 }],
    ['HNB', { dateLeft: 119.5, dateTop: 7.5, line3Top: 46, acLeft: 72, cutLeft: 120, wordsLineWidth: undefined, stampLeft: 131 }],
    ['Peoples Bank', { dateLeft: 118.5, payLeft: 15, numLeft: 122, numTop: 37, line1Left: 20, line3Left: 20, acLeft: 75, acTop: 10, combLeft: 65, combTop: 58, cutLeft: 108, stampScale: 165 }],
    ['Sampath Bank', { dateTop: 5.5, dateSpace: 6.2, payLeft: 16, payTop: 19.5, numLeft: 118, numTop: 35, acLeft: 40, acTop: 14, combLeft: 55, cutLeft: 109, cutTop: 24, logoScale: 14, stampLeft: 110, stampTop: 45, sigLeft: 125, sigTop: 45 }],
  ])('%s', (bank, cells) => {
    for (const [field, value] of Object.entries(cells)) {
      expect(builtInLayouts[bank][field as keyof typeof commonBankLayout], `${bank}.${field}`).toBe(value);
    }
  });
});

describe('toFlatLayout', () => {
  it('gives an empty object for nothing and the same object for a flat layout', () => {
    expect(toFlatLayout(null)).toEqual({});
    expect(toFlatLayout(undefined)).toEqual({});
    const flat = { dateLeft: 100 };
    expect(toFlatLayout(flat)).toBe(flat);
  });

  it('reads every element of a structured layout', () => {
    expect(toFlatLayout(defaultEditorLayout)).toEqual({ ...commonBankLayout, wordsLineWidth: undefined });
  });

  it('puts stand-ins for missing pictures and leaves other missing values absent', () => {
    const flat = toFlatLayout({ chequeFont: '', date: { x: 119, y: 8 }, dateSpacing: { space: 6 } });
    expect(flat).toMatchObject({
      chequeFont: 'Inter',
      dateLeft: 119,
      dateTop: 8,
      dateSpace: 6,
      logoLeft: 10,
      logoTop: 10,
      logoScale: 100,
      stampLeft: 100,
      stampTop: 45,
      stampScale: 100,
      sigLeft: 130,
      sigTop: 50,
      sigScale: 100,
    });
    expect(flat.dateJump).toBeUndefined();
    expect(flat.payLeft).toBeUndefined();
    expect(flat.fontSize).toBeUndefined();
  });
});

describe('effectiveBankLayout', () => {
  it('uses the Default entry for a bank that is not in the catalogue', () => {
    expect(effectiveBankLayout('Nowhere Bank')).toEqual(builtInLayouts.Default);
    expect(effectiveBankLayout('constructor')).toEqual(builtInLayouts.Default);
  });

  it('lays the per-bank extras over the built-in entry without changing it', () => {
    const boc = effectiveBankLayout('BOC', null, null);
    expect(boc).toMatchObject({ logoLeft: 95, logoTop: 52, stampLeft: 100, stampScale: 100, wordsLineWidth: 87 });
    expect(builtInLayouts.BOC.logoLeft).toBe(12);
    expect(builtInLayouts.BOC.stampScale).toBe(162);
  });

  it('lets the Commercial Bank extras win over a changed built-in entry', () => {
    const saved = builtInLayouts['Commercial Bank'].dateLeft;
    builtInLayouts['Commercial Bank'].dateLeft = 99;
    try {
      expect(effectiveBankLayout('Commercial Bank').dateLeft).toBe(117);
    } finally {
      builtInLayouts['Commercial Bank'].dateLeft = saved;
    }
  });

  it('overrides with the saved values that are set and keeps the built-in ones for the rest', () => {
    const saved: EditorLayout = { date: { x: 119 }, amount: { x: Number.NaN, y: 41 } };
    const layout = effectiveBankLayout('HNB', saved);
    expect(layout.dateLeft).toBe(119);
    expect(layout.dateTop).toBe(7.5);
    expect(layout.payLeft).toBe(14);
    expect(layout.payTop).toBe(21);
    expect(layout.numLeft).toBe(120);
    expect(layout.numTop).toBe(41);
    expect(layout.cutLeft).toBe(120);
    // A structured layout without pictures places them at the stand-in values.
    expect(layout.logoTop).toBe(10);
  });

  it('keeps empty texts and drops nulls of a flat saved layout', () => {
    const layout = effectiveBankLayout('Default', { dateLeft: 111, chequeFont: '', payLeft: null } as never);
    expect(layout.dateLeft).toBe(111);
    expect(layout.chequeFont).toBe('');
    expect(layout.payLeft).toBe(14);
  });

  it('takes the pictures that the branding has', () => {
    const layout = effectiveBankLayout('Default', null, { logo: { file: 'data:image/png;base64,AA' }, seal: { file: null } });
    expect(layout.logoImage).toBe('data:image/png;base64,AA');
    expect('stampImage' in layout).toBe(false);
    expect('sigImage' in layout).toBe(false);
  });
});
