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

  it('leaves an empty default bank and non-objects alone', () => {
    expect(normalizeBackupBankNames({ defaultBank: '' })).toEqual({ defaultBank: '' });
    expect(normalizeBackupBankNames(null)).toBeNull();
    expect(normalizeBackupBankNames('text')).toBe('text');
    const list = [1, 2];
    expect(normalizeBackupBankNames(list)).toBe(list);
  });
});
