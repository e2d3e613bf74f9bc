import { describe, expect, it } from 'vitest';
import { amountToWords } from './amount';
import { chequeFontStack, chequeWordsText, dateBoxes, splitWordsIntoLines, titleCaseWords, wordsSizing } from './chequeText';

describe('chequeWordsText', () => {
  it.each([
    ['one thousand two hundred fifty rupees and fifty cents only', 'One Thousand Two Hundred Fifty Rupees And Fifty Cents Only.'],
    ['TEN RUPEES ONLY', 'Ten Rupees Only.'],
    ['ten rupees', 'Ten Rupees Only.'],
    [' only', ''],
    ['', ''],
  ])('%j -> %j', (words, text) => {
    expect(chequeWordsText(words)).toBe(text);
  });

  it('capitalises each piece split at single spaces', () => {
    expect(titleCaseWords('a  bC')).toBe('A  Bc');
  });
});

describe('wordsSizing', () => {
  it.each([
    [0, 0, 35],
    [52, 0, 35],
    [53, 0.5, 35],
    [70, 0.5, 35],
    [71, 1.5, 40],
    [90, 1.5, 40],
    [91, 2.5, 46],
    [115, 2.5, 46],
    [116, 4, 52],
  ])('%i characters: base - %f pt, %i per line', (length, reduction, budget) => {
    expect(wordsSizing(length)).toEqual({ reduction, budget });
  });
});

describe('splitWordsIntoLines', () => {
  it('breaks the words of 1250.50 over two lines', () => {
    const text = chequeWordsText(amountToWords('1250.50'));
    expect(text).toHaveLength(59);
    expect(splitWordsIntoLines(text, wordsSizing(text.length).budget)).toEqual([
      'One Thousand Two Hundred Fifty',
      'Rupees And Fifty Cents Only.',
      '',
    ]);
  });

  it('breaks the words of 999999999.99 over three lines at 52 characters', () => {
    const text = chequeWordsText(amountToWords('999999999.99'));
    expect(text).toHaveLength(126);
    expect(splitWordsIntoLines(text, wordsSizing(text.length).budget)).toEqual([
      'Nine Hundred Ninety Nine Million Nine Hundred Ninety',
      'Nine Thousand Nine Hundred Ninety Nine Rupees And',
      'Ninety Nine Cents Only.',
    ]);
  });

  it('puts everything left over on the third line, beyond the budget', () => {
    expect(splitWordsIntoLines('aa bb cc dd ee ff gg', 5)).toEqual(['aa bb', 'cc dd', 'ee ff gg']);
  });

  it('fills a line up to exactly the budget', () => {
    expect(splitWordsIntoLines('abc def ghi', 7)).toEqual(['abc def', 'ghi', '']);
    expect(splitWordsIntoLines('abc def ghi', 6)).toEqual(['abc', 'def', 'ghi']);
  });
});

describe('dateBoxes', () => {
  it.each<[string, boolean, string[]]>([
    ['2026-12-18', false, ['1', '8', '1', '2', '2', '0', '2', '6']],
    ['2026-12-18', true, ['1', '8', '1', '2', '', '', '2', '6']],
    ['2026-01-05', false, ['0', '5', '0', '1', '2', '0', '2', '6']],
    ['', false, []],
    ['2026-12', true, []],
    ['2026--18', false, []],
  ])('%j (printed 20: %s)', (date, printed20, boxes) => {
    expect(dateBoxes(date, printed20)).toEqual(boxes);
  });
});

describe('chequeFontStack', () => {
  it.each([
    ['Inter', "Inter, 'Noto Sans Sinhala', 'Noto Sans Tamil', Arial, sans-serif"],
    ['', "Inter, 'Noto Sans Sinhala', 'Noto Sans Tamil', Arial, sans-serif"],
    [undefined, "Inter, 'Noto Sans Sinhala', 'Noto Sans Tamil', Arial, sans-serif"],
    ['Arial', "Arial, 'Noto Sans Sinhala', 'Noto Sans Tamil', sans-serif"],
    ["'Times New Roman'", "'Times New Roman', 'Noto Sans Sinhala', 'Noto Sans Tamil', serif"],
    [' "Courier New" ', "'Courier New', 'Noto Sans Sinhala', 'Noto Sans Tamil', monospace"],
    ['Roboto', "'Roboto', 'Noto Sans Sinhala', 'Noto Sans Tamil', Arial, sans-serif"],
    ["x'); color: red", "'x); color: red', 'Noto Sans Sinhala', 'Noto Sans Tamil', Arial, sans-serif"],
  ])('%j', (font, stack) => {
    expect(chequeFontStack(font)).toBe(stack);
  });
});
