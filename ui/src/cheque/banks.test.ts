import { describe, expect, it } from 'vitest';
import { canonicalBankName, normalizeBackupBankNames } from './banks';

describe('canonicalBankName', () => {
  it.each([
    ['AXIX Bank', 'AXIS Bank'],
    ['  axix bank ', 'AXIS Bank'],
    ['AXIS Bank', 'AXIS Bank'],
    ['Seylan Bank ', 'Seylan Bank '],
    ['', ''],
  ])('%j -> %j', (name, expected) => {
    expect(canonicalBankName(name)).toBe(expected);
  });

  it('returns a non-text argument unchanged', () => {
    expect(canonicalBankName(42)).toBe(42);
    expect(canonicalBankName(null)).toBeNull();
  });
});

describe('normalizeBackupBankNames', () => {
  it('keeps the value under the correct name in either key order', () => {
    const aliasFirst = { layouts: { 'AXIX Bank': 'alias', 'AXIS Bank': 'correct' } };
    const correctFirst = { layouts: { 'AXIS Bank': 'correct', 'AXIX Bank': 'alias' } };
    expect(normalizeBackupBankNames(aliasFirst).layouts).toEqual({ 'AXIS Bank': 'correct' });
    expect(normalizeBackupBankNames(correctFirst).layouts).toEqual({ 'AXIS Bank': 'correct' });
  });

  it('moves an alias entry to the correct name and corrects records and the default bank', () => {
    const backup = {
      version: '2.0',
      layouts: { 'AXIX Bank': { dateLeft: 1 }, HNB: { dateLeft: 2 } },
      bankChequeNos: { 'axix bank': '000123' },
      records: [{ bank: 'AXIX Bank', amount: 5 }, { payee: 'no bank' }, 'not an object', { bank: 'BOC' }],
      defaultBank: 'AXIX Bank',
    };
    const snapshot = structuredClone(backup);
    const fixed = normalizeBackupBankNames(backup);
    expect(fixed).toEqual({
      version: '2.0',
      layouts: { 'AXIS Bank': { dateLeft: 1 }, HNB: { dateLeft: 2 } },
      bankChequeNos: { 'AXIS Bank': '000123' },
      records: [{ bank: 'AXIS Bank', amount: 5 }, { payee: 'no bank' }, 'not an object', { bank: 'BOC' }],
      defaultBank: 'AXIS Bank',
    });
    expect(backup).toEqual(snapshot);
  });

  it('keeps a layout named __proto__ as an ordinary member', () => {
    const backup = JSON.parse('{"layouts":{"__proto__":{"dateLeft":3},"AXIX Bank":{"dateLeft":1}}}');
    const layouts = normalizeBackupBankNames(backup).layouts;
    expect(Object.getPrototypeOf(layouts)).toBe(Object.prototype);
    expect(Object.keys(layouts)).toEqual(['__proto__', 'AXIS Bank']);
    expect(JSON.parse(JSON.stringify(layouts))).toEqual(JSON.parse('{"__proto__":{"dateLeft":3},"AXIS Bank":{"dateLeft":1}}'));
  });

  it('hands the records on uncopied when no bank name needs correcting', () => {
    const records = [{ bank: 'BOC' }, { bank: 'HNB' }];
    expect(normalizeBackupBankNames({ records }).records).toBe(records);
  });

  it('leaves an empty default bank and non-objects alone', () => {
    expect(normalizeBackupBankNames({ defaultBank: '' })).toEqual({ defaultBank: '' });
    expect(normalizeBackupBankNames(null)).toBeNull();
    expect(normalizeBackupBankNames('text')).toBe('text');
    const list = [1, 2];
    expect(normalizeBackupBankNames(list)).toBe(list);
  });
});
