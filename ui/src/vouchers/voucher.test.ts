import { describe, expect, it } from 'vitest';
import { buildVoucherData, isBalanced, makeVoucherNumber, pdfMoney, voucherTotal } from './voucher';

const lines = (...amts: string[]) => amts.map((amt) => ({ desc: 'x', amt }));

describe('balance', () => {
  it.each([
    [['1000.00', '499.995'], 1500, true],
    [['1000', '499.98'], 1500, false],
    [['1500'], 1500, true],
    [['', 'abc', '1500'], 1500, true],
    [['750', '750.02'], 1500, false],
  ])('%j against %d balances: %s', (amts, cheque, balanced) => expect(isBalanced(voucherTotal(lines(...amts)), cheque)).toBe(balanced));
});

describe('voucher numbers', () => {
  const at = 1766137482915; // ends in 482915
  it.each([
    ['Blue River Traders (Pvt) Ltd', 'BRT-482915'],
    ['Acme Ltd', 'ACM-482915'],
    ['Sunrise Holdings', 'SUH-482915'],
    ['A & B Co', 'VCH-482915'],
    ['', 'VCH-482915'],
    [undefined, 'VCH-482915'],
  ])('%j gives %s', (name, number) => expect(makeVoucherNumber(name, undefined, new Set(), at)).toBe(number));

  it('keeps an existing number and never repeats a stored one', () => {
    expect(makeVoucherNumber('Acme Ltd', 'ACM-000001', new Set(), at)).toBe('ACM-000001');
    expect(makeVoucherNumber('Acme Ltd', undefined, new Set(['ACM-482915', 'ACM-482916']), at)).toBe('ACM-482917');
    expect(makeVoucherNumber('Acme Ltd', undefined, new Set(), 1766137999999 + 1)).toBe('ACM-000000');
  });
});

describe('the stored voucher', () => {
  it('corrects the lines, keeps the typed amounts and adds them up', () => {
    const row = { id: 7, date: '2026-12-20', payee: 'Sunil', bank: 'BOC', chequeNo: '000123', amount: 1500, isCancelled: false, createdAt: '' };
    const v = buildVoucherData(row, 'VCH-1', [{ desc: ' pety cash ', amt: '1000.00' }, { desc: 'stat', amt: '499.995' }]);
    expect(v).toMatchObject({ vchNo: 'VCH-1', chequeDate: '2026-12-20', payee: 'Sunil', amount: 1500, lines: [{ desc: 'Petty Cash', amt: '1000.00' }, { desc: 'Stationery', amt: '499.995' }] });
    expect(v.totalAmt).toBeCloseTo(1499.995, 6);
  });

  it('writes amounts with two decimals and a third only when there is one', () => {
    expect([pdfMoney(1500), pdfMoney(1234567.891), pdfMoney(0.5), pdfMoney('abc')]).toEqual(['1,500.00', '1,234,567.891', '0.50', '0.00']);
  });
});
