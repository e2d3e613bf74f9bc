import { describe, expect, it } from 'vitest';
import { builtInLayouts, defaultEditorLayout } from '../cheque/layouts';
import {
  acceptsNumberTyping,
  capitalizeWords,
  layoutFingerprint,
  previewLayout,
  storedLayout,
  toEditorLayout,
  withEntry,
  withoutEntry,
} from './conversions';

describe('typing filter', () => {
  it.each([
    ['', true],
    ['-', true],
    ['-.', true],
    ['12.', true],
    ['-0.5', true],
    ['.5', true],
    ['1e', false],
    ['1e3', false],
    ['1.2.3', false],
    ['--1', false],
    ['1-', false],
    ['a', false],
    [' 1', false],
  ])('%j -> %s', (text, ok) => expect(acceptsNumberTyping(text)).toBe(ok));
});

describe('toEditorLayout', () => {
  it('loads a flat layout with every member filled from its keys', () => {
    const editor = toEditorLayout(builtInLayouts['Sampath Bank']);
    expect(editor.date).toEqual({ x: 118.5, y: 5.5 });
    expect(editor.dateSpacing).toEqual({ space: 6.2, jump: 0 });
    expect(editor.globalFontSize).toEqual({ size: 13 });
    expect(editor.signature).toEqual({ x: 125, y: 45, size: 100 });
    expect(editor.wordsLineWidth).toBe(87);
    expect(editor.chequeFont).toBe('Inter');
  });

  it('fills the members a partial layout lacks with the defaults', () => {
    const editor = toEditorLayout({ payee: { x: 30, y: 25 }, chequeFont: '', wordsLineWidth: 70 });
    expect(editor.payee).toEqual({ x: 30, y: 25 });
    expect(editor.amount).toEqual(defaultEditorLayout.amount);
    expect(editor.chequeFont).toBe('Inter');
    expect(editor.wordsLineWidth).toBe(70);
    const flatPartial = toEditorLayout({ dateLeft: 100 });
    expect(flatPartial.date).toEqual({ x: 100, y: 7 });
    expect(flatPartial.logo).toEqual(defaultEditorLayout.logo);
  });

  it.each([null, undefined, {}, 'text', 7])('gives the defaults for %j', (value) => {
    expect(toEditorLayout(value)).toEqual({ ...defaultEditorLayout, wordsLineWidth: 87 });
  });
});

describe('preview and stored form', () => {
  const edited = { ...toEditorLayout(null), payee: { x: '', y: '-' }, amount: { x: '12.', y: '-.' }, date: { x: '7.5', y: 3 } };

  it('previews an emptied or half-typed value at its default and stores the same value', () => {
    const preview = previewLayout(edited);
    expect(preview).toMatchObject({ payLeft: 14, payTop: 21, numLeft: 12, numTop: 36, dateLeft: 7.5, dateTop: 3 });
    const stored = storedLayout(edited);
    expect(stored.payee).toEqual({ x: 14, y: 21 });
    expect(stored.amount).toEqual({ x: 12, y: 36 });
    expect(stored.date).toEqual({ x: 7.5, y: 3 });
    // What is stored previews (and prints) exactly as before it was stored.
    expect(previewLayout(toEditorLayout(stored))).toEqual(preview);
  });

  it('carries the branding pictures into the preview only', () => {
    const branding = { logo: { file: 'data:image/png;base64,AAAA' }, seal: { file: null }, signature: { file: 'data:image/png;base64,BBBB' } };
    expect(previewLayout(edited, branding)).toMatchObject({ logoImage: 'data:image/png;base64,AAAA', sigImage: 'data:image/png;base64,BBBB' });
    expect(previewLayout(edited, branding)).not.toHaveProperty('stampImage');
    expect(storedLayout(edited)).not.toHaveProperty('logoImage');
  });
});

describe('layoutFingerprint', () => {
  const editor = toEditorLayout(null);
  const branding = { companyName: 'Silva', logo: { file: null } };
  const base = layoutFingerprint(editor, branding);

  it.each([
    ['7 typed as "7.0"', { ...editor, payee: { x: '14.0', y: '21' } }, branding, true],
    ['another key order', Object.fromEntries(Object.entries(editor).reverse()), { logo: { file: null }, companyName: 'Silva' }, true],
    ['an emptied optional member', editor, { companyName: 'Silva', logo: { file: null }, companyEmail: '' }, true],
    ['a moved field', { ...editor, payee: { x: 15, y: 21 } }, branding, false],
    ['a new company name', editor, { ...branding, companyName: 'Silva Ltd' }, false],
    ['a digit text in the branding', editor, { ...branding, companyContact: '7' }, false],
  ])('%s: same = %s', (_label, e, b, same) => {
    expect(layoutFingerprint(e, b) === base).toBe(same);
  });

  it('keeps branding texts as texts', () => {
    expect(layoutFingerprint({}, { companyContact: '0112' })).not.toBe(layoutFingerprint({}, { companyContact: '112' }));
  });
});

describe('names', () => {
  it.each([
    ['  my custom  bank ', '  My Custom  Bank '],
    ["o'neil-co", "O'Neil-Co"],
    ['ABC ltd', 'ABC Ltd'],
  ])('capitalizeWords(%j) = %j', (text, out) => expect(capitalizeWords(text)).toBe(out));

  it('stores and lists layouts named like object prototype keys', () => {
    let table: Record<string, unknown> = JSON.parse('{"BOC":{}}');
    for (const name of ['__proto__', 'constructor', 'toString']) table = withEntry(table, name, { payee: { x: 1, y: 2 } });
    expect(Object.keys(table)).toEqual(['BOC', '__proto__', 'constructor', 'toString']);
    expect(Object.getPrototypeOf(table)).toBe(Object.prototype);
    const text = JSON.stringify(table);
    expect(Object.keys(JSON.parse(text))).toEqual(['BOC', '__proto__', 'constructor', 'toString']);
    expect(Object.keys(withoutEntry(table, '__proto__'))).toEqual(['BOC', 'constructor', 'toString']);
  });
});
