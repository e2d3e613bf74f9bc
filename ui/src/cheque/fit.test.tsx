import { afterEach, describe, expect, it } from 'vitest';
import { render } from '@testing-library/react';
import { amountToWords } from './amount';
import ChequeCanvas from './ChequeCanvas';
import { amountFits, fitPayee, payeeRoom, payeeRoomMm, setTextMeasurer, textWidthMm, type FitForm } from './fit';
import { builtInLayouts } from './layouts';
import { approximateTextWidth } from '../test/textWidth';

// A measurer that makes every character exactly 1 mm wide at 10 pt (and in proportion), so the
// room on the leaf can be reasoned about in characters.
const MM_PX = 96 / 25.4;
const oneMmAtTenPt = (text: string, font: string) => [...text].length * (Number(/([\d.]+)pt/.exec(font)![1]) / 10) * MM_PX;

afterEach(() => setTextMeasurer(approximateTextWidth));

const common = builtInLayouts.Default; // payee at 14 mm, bearer cut at 137 mm, 13 pt
const LONG_PAYEE = 'Lanka Harbour Workers Co-operative Thrift and Credit Society Limited';

describe('payee room on the leaf', () => {
  it.each<[string, FitForm, number]>([
    ['up to the right edge, less its margin', { payee: 'A' }, 178 - 2 - 14],
    ['up to the bearer cut on its line', { payee: 'A', cutBearer: true }, 137 - 1 - 14],
    // The figures sit lower (36 mm) and the date higher (7 mm): neither shares the payee's line.
    ['past items on other lines', { payee: 'A', amount: '10', date: '2026-12-18', words: amountToWords('10') }, 178 - 2 - 14],
  ])('reaches %s', (_what, form, room) => {
    expect(payeeRoomMm(form, common)).toBeCloseTo(room, 6);
  });

  it('stops at an A/C payee stamp moved onto the payee line', () => {
    expect(payeeRoomMm({ payee: 'A', accountPayee: true }, { ...common, acLeft: 100, acTop: 22 })).toBeCloseTo(100 - 1 - 14, 6);
    expect(payeeRoomMm({ payee: 'A', accountPayee: false }, { ...common, acLeft: 100, acTop: 22 })).toBeCloseTo(162, 6);
  });
});

describe('fitPayee', () => {
  it('keeps the layout size while the name fits, shrinks in quarter points, refuses below 8 pt', () => {
    setTextMeasurer(oneMmAtTenPt);
    // The letter spacing adds 0.2 px (0.053 mm) per character.
    const width = (n: number, pt: number) => textWidthMm('x'.repeat(n), pt, common, 0.2);
    const room = 137 - 1 - 14; // 122 mm with the bearer cut
    const fits = (n: number) => fitPayee({ payee: 'x'.repeat(n), cutBearer: true }, common);
    expect(fits(90)).toEqual({ sizePt: 13, fits: true, runsInto: null });
    const shrunk = fits(120);
    expect(shrunk.fits).toBe(true);
    expect(shrunk.sizePt).toBeLessThan(13);
    expect((shrunk.sizePt * 4) % 1).toBe(0);
    expect(width(120, shrunk.sizePt)).toBeLessThanOrEqual(room);
    expect(width(120, shrunk.sizePt + 0.25)).toBeGreaterThan(room);
    // At 8 pt a character is 0.85 mm with its spacing: 140 of them take 119 mm, 145 take 124.
    expect(fits(140)).toEqual({ sizePt: 8, fits: true, runsInto: null });
    expect(fits(145)).toEqual({ sizePt: 8, fits: false, runsInto: null });
    expect(fitPayee({ payee: 'x'.repeat(200) }, common)).toEqual({ sizePt: 8, fits: false, runsInto: null });
  });

  it('shrinks the long society name to fit before the bearer cut and draws it at that size', () => {
    const form = { bank: 'Default', payee: LONG_PAYEE, cutBearer: true };
    const fit = fitPayee(form, common);
    expect(fit.fits).toBe(true);
    expect(fit.sizePt).toBeLessThan(13);
    expect(textWidthMm(LONG_PAYEE, fit.sizePt, common, 0.2)).toBeLessThanOrEqual(122);
    const { container } = render(<ChequeCanvas form={form} calibration={common} />);
    const payee = container.querySelector<HTMLElement>('.cheque-payee')!;
    expect(payee.style.fontSize).toBe(`${fit.sizePt}pt`);
    // Moved down by the points it lost, so it stays on the payee line.
    expect(parseFloat(payee.style.paddingTop)).toBeCloseTo(((13 - fit.sizePt) * 25.4) / 72, 2);
  });

  it('leaves a short payee at the layout size and without padding', () => {
    const { container } = render(<ChequeCanvas form={{ payee: 'Nimal Perera', cutBearer: true }} calibration={common} />);
    const payee = container.querySelector<HTMLElement>('.cheque-payee')!;
    expect(payee.style.fontSize).toBe('13pt');
    expect(payee.style.paddingTop).toBe('');
  });
});

describe('a payee moved towards the amount in words', () => {
  const hnb = builtInLayouts.HNB; // payee at 14 mm / 21 mm, words line 1 at 18 mm / 30 mm, 13 pt
  const words = amountToWords('2500');
  const form = (payee: string, over: FitForm = {}): FitForm => ({ payee, amount: '2500', words, date: '2027-01-04', ...over });

  // 13 pt is 4.59 mm: the payee's line box at 1.25 reaches 5.73 mm below its top, its glyphs
  // (stand-in font: capitals 0.73 em, descenders 0.21 em, baseline 0.99 em down) less.
  it.each<[string, number, string, boolean]>([
    ['a name without descenders, 4 mm down', 25, 'Nimal Perera', true],
    ['a name with descenders, 4 mm down', 25, 'Ajith Gunaratne (Pvt) Ltd', true],
    ['the layout as shipped', 21, 'Nimal Perera', true],
    ['a name on the words line itself', 29, 'Nimal Perera', false],
  ])('%s (y %d) fits: %s', (_what, y, payee, fits) => {
    const fit = fitPayee(form(payee), { ...hnb, payTop: y });
    expect(fit.fits).toBe(fits);
    if (fits) expect(fit.sizePt).toBe(13);
    else expect(fit.runsInto).toBe('words');
  });

  it('still keeps the payee off the bearer cut by its whole line, as before', () => {
    // The cut is 26 mm down: the payee's glyphs end above it, its line box does not.
    expect(payeeRoom(form('Nimal Perera', { cutBearer: true }), hnb)).toEqual({ room: expect.closeTo(120 - 1 - 14, 6), limit: 'bearerCut' });
  });

  it.each<[string, Partial<typeof common>, FitForm, string]>([
    ['the figures', { numLeft: 20, numTop: 21 }, {}, 'figures'],
    ['the date', { dateLeft: 20, dateTop: 22 }, {}, 'date'],
    ['the A/C payee stamp', { acLeft: 30, acTop: 21 }, { accountPayee: true }, 'acPayee'],
  ])('names %s when the payee runs into it', (_what, moved, extra, item) => {
    const fit = fitPayee(form('Nimal Perera', extra), { ...hnb, ...moved });
    expect(fit).toEqual({ sizePt: 8, fits: false, runsInto: item });
  });
});

describe('amountFits', () => {
  it.each<[string, boolean]>([
    ['999999999.99', true], // three full lines
    ['1000000000', true],
    ['777777777777.77', false], // words on more than three lines
  ])('%s fits on the leaf: %s', (amount, fits) => {
    expect(amountFits(amount, amountToWords(amount), common)).toBe(fits);
  });

  it('refuses figures that run past the amount box', () => {
    setTextMeasurer(oneMmAtTenPt);
    // 13 pt: 1.3 mm a character; "**1,000,000.00**" is 16 of them, 20.8 mm plus spacing.
    expect(amountFits('1000000', amountToWords('1000000'), { ...common, numLeft: 150 })).toBe(true);
    expect(amountFits('1000000', amountToWords('1000000'), { ...common, numLeft: 155 })).toBe(false);
  });
});
