// The amount of a cheque as a whole number of cents, and the two ways it is written on the leaf:
// in English words and in figures. Both come from the same cents, so they can never disagree.

const ones = [
  'zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten',
  'eleven', 'twelve', 'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen', 'eighteen', 'nineteen',
];
const tens = ['', '', 'twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety'];

// Largest first. Counts above 999 of the largest group are worded in full ("one thousand trillion").
const groups: ReadonlyArray<[bigint, string]> = [
  [1_000_000_000_000n, 'trillion'],
  [1_000_000_000n, 'billion'],
  [1_000_000n, 'million'],
  [1_000n, 'thousand'],
];

const maxDigits = 400;
const decimalPattern = /^([+-]?)(\d*)(?:\.(\d*))?(?:e([+-]?\d+))?$/i;

/**
 * The amount in whole cents, halves rounded upwards, read exactly from its decimal text (so
 * "0.285" is 29 cents, not the 28 that binary floating point would give). Commas are ignored.
 * Null for anything that is not a finite number, or is below zero.
 */
export function amountToCents(amount: unknown): bigint | null {
  let text: string;
  if (typeof amount === 'number') {
    if (!Number.isFinite(amount)) return null;
    text = String(amount);
  } else if (typeof amount === 'string') {
    text = amount.replaceAll(',', '').trim();
  } else {
    return null;
  }
  const match = decimalPattern.exec(text);
  if (!match) return null;
  const [, sign, whole = '', fraction = '', exponentText = '0'] = match;
  if (whole === '' && fraction === '') return null;
  const exponent = Number(exponentText);
  // A number this long or this far out is not an amount anyone writes a cheque for; refusing it
  // keeps the wording from running into hundreds of kilobytes of text.
  if (whole.length + fraction.length > maxDigits || !Number.isSafeInteger(exponent) || Math.abs(exponent) > maxDigits) return null;

  // Shift the decimal point by the exponent, then split at two decimals.
  let digits = whole + fraction;
  let point = whole.length + exponent;
  if (point < 0) {
    digits = '0'.repeat(-point) + digits;
    point = 0;
  }
  digits = digits.padEnd(point + 3, '0');
  const centsText = digits.slice(0, point + 2);
  const roundUp = digits.charCodeAt(point + 2) >= '5'.charCodeAt(0);
  const cents = BigInt(centsText === '' ? '0' : centsText) + (roundUp ? 1n : 0n);
  if (sign === '-' && cents > 0n) return null;
  return cents;
}

/** Words of a number below one thousand. */
export function wordsBelowThousand(n: number): string {
  if (n < 20) return ones[n];
  if (n < 100) return n % 10 === 0 ? tens[Math.floor(n / 10)] : `${tens[Math.floor(n / 10)]} ${ones[n % 10]}`;
  const hundreds = `${ones[Math.floor(n / 100)]} hundred`;
  return n % 100 === 0 ? hundreds : `${hundreds} ${wordsBelowThousand(n % 100)}`;
}

/** Words of a whole number: no "and" and no hyphen inside a number. */
export function numberToWords(value: bigint | number): string {
  let n = BigInt(value);
  if (n === 0n) return 'zero';
  const parts: string[] = [];
  groups.forEach(([size, name], index) => {
    const count = n / size;
    if (count > 0n) {
      parts.push(`${index === 0 ? numberToWords(count) : wordsBelowThousand(Number(count))} ${name}`);
      n %= size;
    }
  });
  if (n > 0n) parts.push(wordsBelowThousand(Number(n)));
  return parts.join(' ');
}

/** The amount in lower-case English words ending in "only"; "" for an amount that is not a number or is negative. */
export function amountToWords(amount: string | number): string {
  const cents = amountToCents(amount);
  if (cents === null) return '';
  const rupees = cents / 100n;
  const rest = cents % 100n;
  let words = `${numberToWords(rupees)} rupees`;
  if (rest !== 0n) words += ` and ${numberToWords(rest)} cents`;
  return `${words} only`;
}

/**
 * The amount in figures as the cheque shows it: thousands separated by ",", exactly two
 * decimals, two asterisks either side ("**1,234.50**"). "" for an empty or unreadable amount.
 */
export function amountFigures(amount: string | number): string {
  const cents = amountToCents(amount);
  if (cents === null) return '';
  const rupees = (cents / 100n).toString().replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  const rest = (cents % 100n).toString().padStart(2, '0');
  return `**${rupees}.${rest}**`;
}
