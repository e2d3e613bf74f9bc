import { describe, expect, it } from 'vitest';
import { compilePrinterPattern } from './pattern';

// Patterns as a printers document carries them, and names as the system lists its printers.
const patterns = [
  'epson\\s*l3150',
  'epson\\s*l130\\b',
  'hp\\s*smart\\s*tank\\s*5[0-9]{2}',
  'canon.*\\bg[0-9]{3,4}',
  '(?:epson|canon)\\s*l3[0-9]{3}',
  '^brother[ _-]?dcp-t\\d{3}w?$',
  '(?<series>pantum)\\s+p\\d+',
  'ricoh\\S+sp',
  'xerox\\u0020workcentre',
  'epson\\x20l3150',
  'epson\\.?\\-?\\s*l\\d+',
  '\\\\server\\\\epson',
  '[^a-z]l805',
  'ÉPSON',
];
const names = [
  'EPSON L3150',
  'EPSON_L3150_Series',
  'epson\tl3150',
  'Epson\u00a0L3150',
  'EPSON\u2003L3150',
  'EPSON L1300',
  'EPSON L130',
  'HP Smart Tank 515',
  'HP_Smart_Tank_5XX',
  'Canon G3010 series',
  'Canon PIXMA G2020',
  'Canon_L3210',
  'Brother DCP-T420W',
  'brother_dcp-t420w',
  'BROTHER DCP-T4200',
  'Pantum  P2500W',
  'RICOH-x\u00a0SP',
  'Xerox WorkCentre 3025',
  'Epson-L805',
  '\\\\server\\EPSON L3150',
  'épson L3150',
  'PDF',
  '',
];

describe('compilePrinterPattern', () => {
  // Other blanks count as plain blanks, so a pattern with a literal blank may match a name
  // spelt with another kind of blank that it missed before; nothing else differs.
  it('matches wherever the page matched before, and elsewhere only across kinds of blank', () => {
    for (const pattern of patterns) {
      const compiled = compilePrinterPattern(pattern);
      expect(compiled, pattern).not.toBeNull();
      expect(compiled!.source).toBe(pattern);
      const before = new RegExp(pattern, 'i');
      for (const name of names) {
        const what = `${pattern} on ${JSON.stringify(name)}`;
        if (before.test(name)) expect(compiled!.test(name), what).toBe(true);
        else if (!/[^\t\n\f\r\x20-\x7e]/.test(name)) expect(compiled!.test(name), what).toBe(false);
      }
    }
  });

  it.each([
    ['(', 'not a pattern'],
    ['(epson)\\s\\1', 'a back-reference'],
    ['epson(?=\\s)', 'a lookahead'],
    ['epson(?!x)', 'a negative lookahead'],
    ['(?P<model>l3150)', 'a name only RE2 writes so'],
    ['l3150\\z', 'an escaped letter RE2 reads as an anchor'],
    ['\\pL3150', 'an escaped letter RE2 reads as a class'],
    ['\\Qepson', 'an escaped letter RE2 reads as a quote'],
    ['epson\\u{20}l3150', 'a code point escape ECMAScript reads as letters here'],
    ['epson\\xZ', 'a short hex escape'],
    ['epson\\c1', 'a control escape without its letter'],
  ])('refuses %s (%s)', (pattern) => {
    expect(compilePrinterPattern(pattern)).toBeNull();
  });
});
