import { describe, expect, it } from 'vitest';
import { amountFigures, amountToWords } from './amount';

describe('amountToWords', () => {
  it.each<[string | number, string]>([
    ['1250.50', 'one thousand two hundred fifty rupees and fifty cents only'],
    [2500000, 'two million five hundred thousand rupees only'],
    ['0.75', 'zero rupees and seventy five cents only'],
    [21, 'twenty one rupees only'],
    ['1,000', 'one thousand rupees only'],
    ['0', 'zero rupees only'],
    ['1', 'one rupees only'],
    ['1.01', 'one rupees and one cents only'],
    ['100', 'one hundred rupees only'],
    ['110', 'one hundred ten rupees only'],
    ['1000001', 'one million one rupees only'],
    ['999999999.99', 'nine hundred ninety nine million nine hundred ninety nine thousand nine hundred ninety nine rupees and ninety nine cents only'],
    ['1,000,000,000', 'one billion rupees only'],
    ['2,000,000,001.01', 'two billion one rupees and one cents only'],
    ['1234567890123', 'one trillion two hundred thirty four billion five hundred sixty seven million eight hundred ninety thousand one hundred twenty three rupees only'],
    ['1000000000000000', 'one thousand trillion rupees only'],
    // Halves go up, read from the decimal text rather than a binary fraction.
    ['0.285', 'zero rupees and twenty nine cents only'],
    [0.285, 'zero rupees and twenty nine cents only'],
    ['2.675', 'two rupees and sixty eight cents only'],
    ['0.284999', 'zero rupees and twenty eight cents only'],
    ['1.999', 'two rupees only'],
    ['99.995', 'one hundred rupees only'],
    ['.5', 'zero rupees and fifty cents only'],
    ['7.', 'seven rupees only'],
    [' 12 ', 'twelve rupees only'],
    ['1e3', 'one thousand rupees only'],
    [1e21, 'one billion trillion rupees only'],
    ['-0', 'zero rupees only'],
  ])('%j', (amount, words) => {
    expect(amountToWords(amount)).toBe(words);
  });

  it.each<[unknown]>([[''], ['   '], ['-5'], [-0.01], ['abc'], ['12abc'], ['1.2.3'], ['.'], [Number.NaN], [Infinity], ['Infinity'], [null]])(
    'gives nothing for %j',
    (amount) => {
      expect(amountToWords(amount as string)).toBe('');
    },
  );
});

describe('amounts too long to be real', () => {
  it('give nothing instead of running out of stack', () => {
    for (const amount of ['9'.repeat(100_000), '1e999']) {
      expect(amountToWords(amount)).toBe('');
      expect(amountFigures(amount)).toBe('');
    }
  });
});

describe('amountFigures', () => {
  it.each<[string | number, string]>([
    ['1234.5', '**1,234.50**'],
    ['0', '**0.00**'],
    ['999', '**999.00**'],
    ['1000000', '**1,000,000.00**'],
    ['1,2,3,4', '**1,234.00**'],
    ['0.285', '**0.29**'],
    ['1.999', '**2.00**'],
    ['12345678901234567.89', '**12,345,678,901,234,567.89**'],
    ['1.2.3', ''],
    ['abc', ''],
    ['', ''],
  ])('%j -> %j', (amount, figures) => {
    expect(amountFigures(amount)).toBe(figures);
  });

  // Amounts on a rounding edge: the figures and the words must say the same cents.
  it.each([
    ['1.005', '**1.01**', 'one rupees and one cents only'],
    ['8.345', '**8.35**', 'eight rupees and thirty five cents only'],
    ['2.675', '**2.68**', 'two rupees and sixty eight cents only'],
    ['0.995', '**1.00**', 'one rupees only'],
    ['1,099.999', '**1,100.00**', 'one thousand one hundred rupees only'],
  ])('%j reads the same in figures and in words', (amount, figures, words) => {
    expect(amountFigures(amount)).toBe(figures);
    expect(amountToWords(amount)).toBe(words);
  });
});
