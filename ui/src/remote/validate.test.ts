import { describe, expect, it } from 'vitest';
import { isValidBankValues, remoteValuesOf, validateBanksFile, validatePrintersFile } from './validate';

const banksDoc = (banks: unknown, extra: Record<string, unknown> = {}) => ({ schemaVersion: 1, version: 2, banks, ...extra });
const printersDoc = (printers: unknown, extra: Record<string, unknown> = {}) => ({ schemaVersion: 1, version: 2, printers, ...extra });
const printer = (over: Record<string, unknown> = {}) => ({ pattern: 'epson\\s*l3150', feedMode: 'centre', paper: 'a4', verified: true, ...over });

describe('validateBanksFile', () => {
  it('keeps the values of each bank under its name, without verified', () => {
    const result = validateBanksFile(banksDoc({ HNB: { dateLeft: 121, chequeFont: 'Times New Roman', verified: true }, BOC: { fontSize: 6 } }));
    expect(result).toEqual({ version: 2, banks: { HNB: { dateLeft: 121, chequeFont: 'Times New Roman' }, BOC: { fontSize: 6 } }, verified: ['HNB'] });
  });

  it.each([
    ['a list', [banksDoc({ HNB: {} })]],
    ['null', null],
    ['a text', '{"schemaVersion":1}'],
    ['schema 2', banksDoc({ HNB: {} }, { schemaVersion: 2 })],
    ['schema "1"', banksDoc({ HNB: {} }, { schemaVersion: '1' })],
    ['version 0', banksDoc({ HNB: {} }, { version: 0 })],
    ['version 1000000', banksDoc({ HNB: {} }, { version: 1_000_000 })],
    ['version 2.5', banksDoc({ HNB: {} }, { version: 2.5 })],
    ['version "3"', banksDoc({ HNB: {} }, { version: '3' })],
    ['no banks', banksDoc({})],
    ['banks a list', banksDoc([{ HNB: {} }])],
    ['101 banks', banksDoc(Object.fromEntries(Array.from({ length: 101 }, (_, i) => [`Bank ${i}`, {}])))],
    ['fontSize 31', banksDoc({ HNB: { fontSize: 31 }, BOC: {} })],
    ['fontSize 5.9', banksDoc({ HNB: { fontSize: 5.9 } })],
    ['an unknown key', banksDoc({ HNB: { dateLeft: 120, logoImage: 'x.png' }, BOC: {} })],
    ['dateLeft 200.5', banksDoc({ HNB: { dateLeft: 200.5 } })],
    ['dateTop 110.1', banksDoc({ HNB: { dateTop: 110.1 } })],
    ['a scale of 0', banksDoc({ HNB: { sigScale: 0 } })],
    ['wordsLineWidth 19', banksDoc({ HNB: { wordsLineWidth: 19 } })],
    ['a number as text', banksDoc({ HNB: { payLeft: '14' } })],
    ['an infinite number', banksDoc({ HNB: { payLeft: Infinity } })],
    ['verified as text', banksDoc({ HNB: { verified: 'true' } })],
    ['a font with a dash', banksDoc({ HNB: { chequeFont: 'Noto-Sans' } })],
    ['a 41-letter font', banksDoc({ HNB: { chequeFont: 'A'.repeat(41) } })],
    ['an empty font', banksDoc({ HNB: { chequeFont: '' } })],
    ['a layout that is a list', banksDoc({ HNB: [] })],
    ['a layout that is null', banksDoc({ HNB: null })],
    ['a name with "/"', banksDoc({ 'HNB/2': {} })],
    ['a name with "_"', banksDoc({ __proto__x: {} })],
    ['a name with a combining mark', banksDoc({ 'Bank e\u0301': {} })],
    ['a 61-character name', banksDoc({ ['B'.repeat(61)]: {} })],
    ['an empty name', banksDoc({ '': {} })],
  ])('refuses %s', (_label, doc) => {
    expect(validateBanksFile(doc)).toBeNull();
  });

  it('takes the bounds themselves', () => {
    const edges = { dateLeft: -20, dateTop: 110, logoScale: 400, stampScale: 1, fontSize: 30, dateSpace: 0, dateJump: -20, wordsLineWidth: 178 };
    expect(validateBanksFile(banksDoc({ HNB: edges }))?.banks.HNB).toEqual(edges);
  });

  it('counts name lengths in code points, outside the basic plane too', () => {
    const sixty = '𝐀'.repeat(60);
    expect(sixty.length).toBe(120);
    expect(validateBanksFile(banksDoc({ [sixty]: { fontSize: 12 } }))?.banks[sixty]).toEqual({ fontSize: 12 });
    expect(validateBanksFile(banksDoc({ ['𝐀'.repeat(61)]: {} }))).toBeNull();
  });

  it('accepts names in any script with the allowed marks', () => {
    const names = ['Банк Цейлон', '中国银行', 'Bank ٣', "People's Bank (Colombo) & Co.-Ltd"];
    expect(Object.keys(validateBanksFile(banksDoc(Object.fromEntries(names.map((n) => [n, {}]))))!.banks)).toEqual(names);
  });

  it.each([
    ['alias first', { 'AXIX Bank': { dateLeft: 1 }, 'AXIS Bank': { dateLeft: 2 } }],
    ['correct name first', { 'AXIS Bank': { dateLeft: 2 }, 'AXIX Bank': { dateLeft: 1 } }],
  ])('keeps the correct name over its misspelling (%s)', (_label, banks) => {
    expect(validateBanksFile(banksDoc(banks))?.banks).toEqual({ 'AXIS Bank': { dateLeft: 2 } });
  });

  it('stores a misspelt name alone under the correct name', () => {
    const result = validateBanksFile(banksDoc({ 'axix bank': { dateLeft: 3, verified: true } }));
    expect(result?.banks).toEqual({ 'AXIS Bank': { dateLeft: 3 } });
    expect(result?.verified).toEqual(['AXIS Bank']);
  });

  it('checks single bank values for a given version', () => {
    expect(isValidBankValues('HNB', { dateLeft: 120 })).toBe(true);
    expect(isValidBankValues('HNB', { dateLeft: 120 }, 0)).toBe(false);
    expect(isValidBankValues('HNB', { dateLeft: 120, logoImage: 'data:' })).toBe(false);
  });

  it('reduces a layout to the keys a document may carry', () => {
    expect(remoteValuesOf({ dateLeft: 1, logoImage: 'x', acPayeeColor: '#000', chequeFont: 'Inter', wordsLineWidth: undefined })).toEqual({ chequeFont: 'Inter', dateLeft: 1 });
  });
});

describe('validatePrintersFile', () => {
  it('turns each entry into a model with a case-insensitive pattern', () => {
    const result = validatePrintersFile(printersDoc([printer(), printer({ pattern: 'pantum', feedMode: 'dot', paper: 'a4', verified: 'yes' })]));
    expect(result?.version).toBe(2);
    expect(result?.printers.map((p) => [p.match.test('EPSON L3150'), p.feedMode, p.paper, p.verified])).toEqual([
      [true, 'centre', 'a4', true],
      [false, 'dot', 'a4', false],
    ]);
    expect(result?.printers[1].match.test('PANTUM P2500')).toBe(true);
  });

  it.each([
    ['a list', [printer()]],
    ['schema 0', printersDoc([printer()], { schemaVersion: 0 })],
    ['version 1000000', printersDoc([printer()], { version: 1_000_000 })],
    ['version 2.5', printersDoc([printer()], { version: 2.5 })],
    ['no printers', printersDoc([])],
    ['printers an object', printersDoc({ a: printer() })],
    ['201 printers', printersDoc(Array.from({ length: 201 }, () => printer()))],
    ['an entry that is not an object', printersDoc([printer(), 'pantum'])],
    ['cheque paper on a dot printer', printersDoc([printer({ paper: 'cheque', feedMode: 'dot' })])],
    ['the pattern "("', printersDoc([printer({ pattern: '(' })])],
    ['a one-character pattern', printersDoc([printer({ pattern: 'x' })])],
    ['a 101-character pattern', printersDoc([printer({ pattern: 'x'.repeat(101) })])],
    ['a pattern that is not text', printersDoc([printer({ pattern: 42 })])],
    ['an unknown feed mode', printersDoc([printer({ feedMode: 'center' })])],
    ['the legacy cheque paper', printersDoc([printer({ paper: 'cheque-legacy' })])],
    ['a back-reference', printersDoc([printer({ pattern: '(epson)\\s*\\1' })])],
    ['a lookahead', printersDoc([printer({ pattern: 'epson(?=\\s*l3)' })])],
    ['a pattern only RE2 knows', printersDoc([printer({ pattern: '(?P<model>l3150)' })])],
  ])('refuses %s', (_label, doc) => {
    expect(validatePrintersFile(doc)).toBeNull();
  });

  it('counts pattern lengths in code points', () => {
    expect(validatePrintersFile(printersDoc([printer({ pattern: '𝐀'.repeat(100) })]))).not.toBeNull();
    expect(validatePrintersFile(printersDoc([printer({ pattern: '𝐀' })]))).toBeNull();
  });

  it('accepts the built-in patterns', () => {
    const patterns = ['epson\\s*l3150', 'epson\\s*l130\\b', 'hp\\s*smart\\s*tank\\s*5[0-9]{2}', 'canon.*\\bg[0-9]{3,4}', '(?:epson|canon)\\s*l3[0-9]{3}'];
    expect(validatePrintersFile(printersDoc(patterns.map((pattern) => printer({ pattern }))))?.printers).toHaveLength(5);
  });
});

describe('printer patterns that would make a backtracking engine hang', () => {
  it.each([
    ['.*'.repeat(40) + '!', 'EPSON L3150', 'EPSON L3150!'],
    ['(a+)+$', 'a'.repeat(40) + '!', 'a'.repeat(40)],
    ['(?:\\w+\\s?)+x', 'epson l3150 '.repeat(4), 'epson l3150 x'],
    ['(a|a)*b', 'a'.repeat(60), 'aab'],
  ])('%s is accepted and answers at once for %j', (pattern, slow, matching) => {
    const models = validatePrintersFile(printersDoc([printer({ pattern })]))?.printers;
    expect(models).toHaveLength(1);
    const started = performance.now();
    expect(models![0].match.test(slow)).toBe(false);
    expect(models![0].match.test(matching)).toBe(true);
    expect(performance.now() - started).toBeLessThan(1000);
  });
});
