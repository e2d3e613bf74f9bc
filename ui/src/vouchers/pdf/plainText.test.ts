// @vitest-environment node
// The direct writer against the library's own text(): the same widths, the same cuts, the same
// places on the page, and texts that read back as written.
import { describe, expect, it } from 'vitest';
import { newA4 } from './document';
import { readPdf } from '../../test/pdfProbe';
import { PlainWriter } from './plainText';
import { fitTextWidth } from './text';

const TEXTS = ['', 'AV Wa To', "People's Bank", 'Payee number 699 Trading Company (Pvt) Ltd', '1,234,567.891', 'Back\\slash (and) brackets', 'W'.repeat(40)];

describe('PlainWriter', () => {
  it.each([
    ['normal', 8],
    ['bold', 9.5],
    ['normal', 6.5],
  ] as const)('measures and cuts %s %s pt text as the library does', async (style, size) => {
    const doc = await newA4();
    const w = new PlainWriter(doc);
    w.use(style, size);
    for (const text of TEXTS) {
      expect(w.width(text)).toBe(doc.getTextWidth(text));
      for (const width of [5, 20, 46]) expect(w.fit(text, width)).toBe(fitTextWidth(doc, text, width));
    }
  });

  it('puts left, centred and right-aligned text where text() puts it, in its colour, and it reads back as written', async () => {
    const ours = await newA4();
    const w = new PlainWriter(ours);
    const theirs = await newA4();
    const rows: [string, number, number, 'left' | 'center' | 'right'][] = [
      ['Sunil (Pvt) Ltd', 20, 40, 'left'],
      ['Back\\slash', 105, 60, 'center'],
      ['1,500.00', 197, 80, 'right'],
    ];
    for (const [text, x, y, align] of rows) {
      w.use('normal', 9, [220, 38, 38]);
      w.text(text, x, y, align);
      theirs.setFontSize(9);
      theirs.text(text, x, y, align === 'left' ? undefined : { align });
    }
    w.flush();
    const a = readPdf(ours).pages[0].words;
    const b = readPdf(theirs).pages[0].words;
    expect(a.map((x) => x.text)).toEqual(['Sunil', '(Pvt)', 'Ltd', 'Back\\slash', '1,500.00']);
    expect(a.map((x) => x.text)).toEqual(b.map((x) => x.text));
    a.forEach((word, i) => {
      expect(word.xMin).toBeCloseTo(b[i].xMin, 1);
      expect(word.yMax).toBeCloseTo(b[i].yMax, 1);
    });
    // The colour stays inside the text: a filled box drawn after it keeps the document's fill.
    const page = (ours.internal.pages[1] as unknown as string[]).join('\n');
    expect(page).toMatch(/q BT\n\/F1 9 Tf\n0\.863 0\.149 0\.149 rg\n[^]*ET Q/);
  });
});
