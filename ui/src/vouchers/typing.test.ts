import { describe, expect, it } from 'vitest';
import { voucherAutocorrect } from './autocorrectTable';
import {
  applySuggestion,
  applyTypedCorrection,
  autocorrectVoucherText,
  correctVoucherLine,
  MAX_SUGGESTIONS,
  positionSuggestionMenu,
  suggestionMatches,
  voucherSuggestions,
  voucherTitleCase,
} from './typing';

describe('the autocorrect table', () => {
  it('has its counts: 1,507 lower-case keys, 45 phrases, 6 hyphenated, 636 replacements, 88 capitalised only', () => {
    const entries = Object.entries(voucherAutocorrect);
    expect(entries).toHaveLength(1507);
    expect(entries.filter(([k]) => k.includes(' '))).toHaveLength(45);
    expect(entries.filter(([k]) => k.includes('-'))).toHaveLength(6);
    expect(new Set(entries.map(([, v]) => v)).size).toBe(636);
    expect(entries.filter(([k, v]) => k === v.toLowerCase())).toHaveLength(88);
    for (const [k, v] of entries) {
      expect(k).toMatch(/^[a-z]+(-[a-z]+)?$|^[a-z]+( [a-z]+){1,2}$/);
      expect(v).toMatch(/^[A-Z][A-Za-z]*( [A-Za-z]+)*$/);
    }
    expect(voucherAutocorrect).toMatchObject({ chq: 'Cheque', pymt: 'Payment', 'pety cash': 'Petty Cash', 'first-aid': 'First Aid', petty: 'Petty' });
  });
});

describe('corrections', () => {
  it.each([
    ['p', 'P'],
    ['pety cash ', 'Petty Cash '],
    ['paid for chq  ', 'Paid for Cheque  '],
    ['witholding tax ', 'Withholding Tax '],
    ['stationery for the office', 'stationery for the office'],
  ])('while typing %j becomes %j', (typed, shown) => expect(applyTypedCorrection(typed)).toBe(shown));

  it.each([
    ['chq no', 'Cheque NO'],
    ['  payment for the staff via bank ', 'Payment for the Staff via Bank'],
    ['(sal) adv.', '(salary) Advance.'],
    ['po no 55 vat and nbt', 'PO NO 55 VAT and NBT'],
    ['over-time of fist aid staff', 'Overtime of First Aid Staff'],
  ])('on leaving %j becomes %j', (typed, line) => expect(correctVoucherLine(typed)).toBe(line));

  it('keeps double blanks and leaves unknown words alone', () => {
    expect(voucherTitleCase('a  tale of TWO')).toBe('A  Tale of Two');
    expect(autocorrectVoucherText('xyzzy  plugh')).toBe('xyzzy  plugh');
    expect(autocorrectVoucherText(undefined)).toBe('');
  });
});

describe('suggestions', () => {
  it('ranks values that start with the text, then values of matching keys, then values containing it, at most 15', () => {
    const m = suggestionMatches('sta');
    expect(m.length).toBeLessThanOrEqual(MAX_SUGGESTIONS);
    const starts = m.filter((v) => v.toLowerCase().startsWith('sta'));
    expect(m.slice(0, starts.length)).toEqual(starts);
    expect(starts).toEqual([...starts].sort());
    expect(suggestionMatches('e')).toHaveLength(MAX_SUGGESTIONS);
    // "chq" is only a key: its value comes from the key step.
    expect(suggestionMatches('chq')[0]).toBe('Cheque');
  });

  it('chooses the whole text, the last two words or the last word', () => {
    expect(voucherSuggestions('')).toBeNull();
    expect(voucherSuggestions('stat ')).toBeNull();
    expect(voucherSuggestions('stati')?.mode).toBe('full');
    expect(voucherSuggestions('payment for stati')).toMatchObject({ mode: 'last1' });
    expect(voucherSuggestions('paid petty ca')).toMatchObject({ mode: 'last2', items: expect.arrayContaining(['Petty Cash']) });
    expect(voucherSuggestions('Cheque')).not.toBeNull(); // "Cheques" is there too
  });

  it('applies a choice in title case with a blank for the next word', () => {
    expect(applySuggestion('paid petty ca', 'last2', 'Petty Cash')).toBe('Paid Petty Cash ');
    expect(applySuggestion('payment for stati', 'last1', 'Stationery')).toBe('Payment for Stationery ');
    expect(applySuggestion('stati', 'full', 'Stationery')).toBe('Stationery ');
  });

  it('opens below the field when 120 px are free there, else above it', () => {
    expect(positionSuggestionMenu({ left: 10, top: 100, bottom: 130, width: 300 }, 800)).toEqual({ left: 10, width: 300, top: 134, maxHeight: 185 });
    expect(positionSuggestionMenu({ left: 10, top: 600, bottom: 630, width: 300 }, 800)).toMatchObject({ top: 634, maxHeight: 158 });
    expect(positionSuggestionMenu({ left: 10, top: 600, bottom: 630, width: 300 }, 760)).toEqual({ left: 10, width: 300, bottom: 164, maxHeight: 185 });
    expect(positionSuggestionMenu({ left: 10, top: 100, bottom: 130, width: 300 }, 200)).toMatchObject({ bottom: 104, maxHeight: 88 });
  });
});
