import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { amountToWords } from './amount';
import ChequeCanvas, { type ChequeCanvasForm } from './ChequeCanvas';
import { builtInLayouts, type BankLayout } from './layouts';

const leafOf = (container: HTMLElement) => container.querySelector<HTMLElement>('.cheque-canvas')!;
const one = (container: HTMLElement, selector: string) => container.querySelector<HTMLElement>(selector);
const place = (element: HTMLElement | null) => element && [element.style.left, element.style.top];

const fullForm: ChequeCanvasForm = {
  bank: 'HNB',
  date: '2026-12-18',
  amount: '1250.50',
  payee: 'Kamal  Perera',
  printed20: false,
  cross: true,
  accountPayee: true,
  notNegotiable: true,
  cutBearer: true,
  validDays: '90',
};

describe('ChequeCanvas', () => {
  it('draws an empty form as an empty leaf with an empty date row', () => {
    const { container } = render(<ChequeCanvas />);
    const leaf = leafOf(container);
    expect(leaf.style.width).toBe('178mm');
    expect(leaf.style.height).toBe('90mm');
    expect(leaf.style.overflow).toBe('hidden');
    expect(leaf.children).toHaveLength(1);
    expect(leaf.firstElementChild).toHaveClass('cheque-date');
    expect(leaf.firstElementChild!.children).toHaveLength(0);
    expect(leaf.textContent).toBe('');
  });

  it("places every item of a full cheque where the bank's layout puts it", () => {
    const { container } = render(<ChequeCanvas form={fullForm} words={amountToWords(fullForm.amount!)} />);
    expect(place(one(container, '.cheque-date'))).toEqual(['119.5mm', '7.5mm']);
    expect(place(one(container, '.cheque-payee'))).toEqual(['14mm', '21mm']);
    expect(one(container, '.cheque-payee')!.textContent).toBe('Kamal  Perera');
    expect(place(one(container, '.cheque-figures'))).toEqual(['120mm', '36mm']);
    expect(one(container, '.cheque-figures')!.textContent).toBe('**1,250.50**');
    expect(place(one(container, '.cheque-words-line-1'))).toEqual(['18mm', '30mm']);
    expect(place(one(container, '.cheque-words-line-2'))).toEqual(['18mm', '38mm']);
    expect(one(container, '.cheque-words-line-3')).toBeNull();
    expect(one(container, '.cheque-words-line-1')!.textContent).toBe('OneThousandTwoHundredFifty');
    expect(one(container, '.cheque-words-line-2')!.textContent).toBe('Rupees And Fifty Cents Only.');
    // 59 characters: half a point below the 13 pt base.
    expect(one(container, '.cheque-words-line-1')!.style.fontSize).toBe('12.5pt');
    expect(place(one(container, '.cheque-crossing'))).toEqual(['-2mm', '2mm']);
    expect(container.querySelectorAll('.cross-line')).toHaveLength(2);
    expect(place(one(container, '.ac-payee-stamp'))).toEqual(['72mm', '8mm']);
    expect(place(one(container, '.cheque-bearer-cut'))).toEqual(['120mm', '26mm']);
    expect(one(container, '.cheque-bearer-cut')!.textContent).toBe('x'.repeat(46));
    expect(place(one(container, '.cheque-notes'))).toEqual(['60mm', '60mm']);
    expect(one(container, '.cheque-notes')!.textContent).toBe('NOT NEGOTIABLEVALID 90 DAYS ONLY');
    expect(one(container, '.cheque-logo')).toBeNull();
  });

  it('uses calibration over profile settings over the built-in layout, and fallbacks for missing fields', () => {
    const form = { bank: 'Sampath Bank', payee: 'P' };
    const payeeAt = (props: { calibration?: BankLayout; profileSettings?: BankLayout }) =>
      place(one(render(<ChequeCanvas form={form} {...props} />).container, '.cheque-payee'));
    expect(payeeAt({})).toEqual(['16mm', '19.5mm']);
    expect(payeeAt({ profileSettings: { payLeft: 30, payTop: 31 } })).toEqual(['30mm', '31mm']);
    expect(payeeAt({ calibration: { payLeft: 40, payTop: 41 }, profileSettings: { payLeft: 30 } })).toEqual(['40mm', '41mm']);
    expect(payeeAt({ calibration: {} })).toEqual(['20mm', '21mm']);
    const unknownBank = render(<ChequeCanvas form={{ bank: 'Nowhere', payee: 'P' }} />).container;
    expect(place(one(unknownBank, '.cheque-payee'))).toEqual(['14mm', '21mm']);
  });

  it('draws the date boxes by the date spacing, with the printed "20" boxes kept empty', () => {
    const boxesOf = (layout: BankLayout, printed20: boolean) => [
      ...render(<ChequeCanvas form={{ date: '2026-12-18', printed20 }} calibration={layout} />).container.querySelectorAll<HTMLElement>(
        '.cheque-date-box',
      ),
    ];
    const normal = boxesOf({ dateSpace: 6.5, dateJump: 1.5 }, true);
    expect(normal.map((box) => box.textContent)).toEqual(['1', '8', '1', '2', '', '', '2', '6']);
    expect(normal.every((box) => box.style.width === '6.5mm')).toBe(true);
    expect(normal[6].style.marginLeft).toBe('1.5mm');
    expect(normal.filter((box) => box.style.marginLeft !== '')).toHaveLength(1);

    // Without a box width the empty boxes take no room, so the year's last digits follow the month.
    const shrunk = boxesOf({ dateSpace: 0, dateJump: 2 }, true);
    expect(shrunk.every((box) => box.style.width === '')).toBe(true);
    expect(shrunk[6].style.marginLeft).toBe('2mm');

    expect(boxesOf({ dateSpace: Number.NaN }, false)[0].style.width).toBe('6.5mm');
    expect(boxesOf({}, false)[6].style.marginLeft).toBe('0mm');
  });

  it.each([
    [undefined, '87mm'],
    [0, '87mm'],
    [120, '87mm'],
    [60, '60mm'],
    ['60', '60mm'],
    [-5, '87mm'],
  ])('draws words lines %s wide as %s', (wordsLineWidth, width) => {
    const { container } = render(<ChequeCanvas words="ten rupees only" calibration={{ wordsLineWidth } as BankLayout} />);
    const line = one(container, '.cheque-words-line-1')!;
    expect(line.style.width).toBe(width);
    expect(line.style.maxWidth).toBe(width);
  });

  it('spreads a full line only when another line follows it', () => {
    const spreadOf = (words: string, calibration: BankLayout = {}) => {
      const { container } = render(<ChequeCanvas words={words} calibration={calibration} />);
      return [1, 2, 3].map((n) => one(container, `.cheque-words-line-${n}`)?.classList.contains('cheque-words-spread') ?? null);
    };
    // One line of 5 words and 31 characters, but nothing follows it.
    expect(spreadOf('two hundred twenty rupees only')).toEqual([false, null, null]);
    // 1250.50: a first line of 5 words and 30 characters followed by a second.
    expect(spreadOf(amountToWords('1250.50'))).toEqual([true, false, null]);
    // Three lines: lines 1 and 2 are spread, line 3 never.
    expect(spreadOf(amountToWords('999999999.99'))).toEqual([true, true, false]);
    // 3 words on the first line are never spread.
    expect(spreadOf('seventeen seventeen seventeen seventeen only')).toEqual([false, false, null]);
  });

  it('lays a spread line out as separate words and a plain line as one run', () => {
    const { container } = render(<ChequeCanvas words={amountToWords('1250.50')} />);
    const spread = one(container, '.cheque-words-line-1')!;
    expect([...spread.children].map((word) => word.textContent)).toEqual(['One', 'Thousand', 'Two', 'Hundred', 'Fifty']);
    expect(spread.style.justifyContent).toBe('space-between');
    const plain = one(container, '.cheque-words-line-2')!;
    expect(plain.children).toHaveLength(0);
    expect(plain.style.letterSpacing).toBe('0.2px');
  });

  it('shrinks the words for a long amount', () => {
    const { container } = render(<ChequeCanvas words={amountToWords('999999999.99')} calibration={{ fontSize: 15 }} />);
    expect(one(container, '.cheque-words-line-3')!.style.fontSize).toBe('11pt');
    expect(leafOf(container).style.fontSize).toBe('15pt');
  });

  it.each<[ChequeCanvasForm, string | null]>([
    [{ notNegotiable: true }, 'NOT NEGOTIABLE'],
    [{ notNegCheck: true, validDaysInput: '45' }, 'NOT NEGOTIABLEVALID 45 DAYS ONLY'],
    [{ validDays: '60', validDaysInput: '45' }, 'VALID 60 DAYS ONLY'],
    [{ validDays: '' }, null],
    [{}, null],
  ])('notes box for %j', (form, text) => {
    const notes = one(render(<ChequeCanvas form={form} calibration={{}} />).container, '.cheque-notes');
    expect(notes?.textContent ?? null).toBe(text);
  });

  it('draws nothing for an amount that is not a number', () => {
    for (const amount of ['1.2.3', 'abc', '.']) {
      const { container } = render(<ChequeCanvas form={{ amount }} words={amountToWords(amount)} />);
      expect(one(container, '.cheque-figures')).toBeNull();
      expect(one(container, '.cheque-words-line-1')).toBeNull();
      expect(leafOf(container).textContent).not.toContain('NaN');
    }
  });

  it('colours the A/C payee stamp by the form, then the layout, then red', () => {
    const colourOf = (form: ChequeCanvasForm, layout: BankLayout) =>
      one(render(<ChequeCanvas form={{ accountPayee: true, ...form }} calibration={layout} />).container, '.ac-payee-stamp')!.style.getPropertyValue(
        '--ac-payee-color',
      );
    expect(colourOf({ acPayeeColor: '#0000ff' }, { acPayeeColor: '#00ff00' })).toBe('#0000ff');
    expect(colourOf({}, { acPayeeColor: '#00ff00' })).toBe('#00ff00');
    expect(colourOf({}, {})).toBe('#ff0000');
    expect(one(render(<ChequeCanvas form={{ acPayeeCheck: true }} />).container, '.ac-payee-stamp')).not.toBeNull();
  });

  it('sizes the pictures by their scale and draws samples only when asked', () => {
    const withImages: BankLayout = { ...builtInLayouts.BOC, logoScale: 0, logoImage: 'data:image/png;base64,AA', sigImage: 'data:image/png;base64,BB' };
    const { container } = render(<ChequeCanvas calibration={withImages} />);
    const logo = container.querySelector<HTMLImageElement>('img[alt="Company Logo"]')!;
    expect(logo.style.width).toBe('30mm');
    expect(logo.getAttribute('src')).toBe('data:image/png;base64,AA');
    expect(place(one(container, '.cheque-logo'))).toEqual(['12mm', '63mm']);
    expect(container.querySelector('img[alt="Authorised Signature"]')).not.toBeNull();
    expect(one(container, '.cheque-seal')).toBeNull();

    const samples = render(<ChequeCanvas calibration={builtInLayouts.BOC} showSampleAssets />).container;
    expect(samples.querySelectorAll('img')).toHaveLength(0);
    expect(one(samples, '.cheque-seal')!.style.width).toBe('61.56mm');
    expect(one(samples, '.cheque-seal svg')!.getAttribute('width')).toBe('61.56mm');
    expect(one(samples, '.cheque-logo')!.style.width).toBe('24mm');
    expect(one(samples, '.cheque-signature')!.style.width).toBe('35mm');
  });

  it.each([
    ['Times New Roman', "'Times New Roman', 'Noto Sans Sinhala', 'Noto Sans Tamil', serif"],
    [undefined, "Inter, 'Noto Sans Sinhala', 'Noto Sans Tamil', Arial, sans-serif"],
  ])('sets the font stack for %s', (chequeFont, stack) => {
    const { container } = render(<ChequeCanvas calibration={{ chequeFont }} />);
    expect(leafOf(container).style.fontFamily.replaceAll('"', "'")).toBe(stack);
  });
});
