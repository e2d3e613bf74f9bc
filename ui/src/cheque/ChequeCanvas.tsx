// One cheque leaf, 178 x 90 mm, every printed item placed absolutely in millimetres by a
// BankLayout. The same element is the live preview and what is printed, so geometry and fonts
// are set inline here; colours, the on-screen scale and the dark theme live in chequeCanvas.css.
import { useEffect, useState, type CSSProperties } from 'react';
import { amountFigures } from './amount';
import { chequeFontStack, chequeWordsText, dateBoxes, layoutNumber, pointSize, splitWordsIntoLines, wordsSizing } from './chequeText';
import { FIGURES_LETTER_SPACING_PX, fitFormOf, fitPayee, PAYEE_LETTER_SPACING_PX } from './fit';
import { builtInLayoutFor, type BankLayout } from './layouts';
import { SampleLogo, SampleSeal, SampleSignature } from './SampleAssets';
import './chequeCanvas.css';

/** The members of a cheque form the leaf reads; the second name of a switch is an alternative of the first. */
export interface ChequeCanvasForm {
  bank?: string;
  /** "YYYY-MM-DD", or empty for a cheque without date. */
  date?: string;
  amount?: string;
  payee?: string;
  printed20?: boolean;
  cross?: boolean;
  crossCheque?: boolean;
  accountPayee?: boolean;
  acPayeeCheck?: boolean;
  notNegotiable?: boolean;
  notNegCheck?: boolean;
  cutBearer?: boolean;
  /** Days of the valid-days note; empty when the note is off. */
  validDays?: string;
  validDaysInput?: string;
  acPayeeColor?: string;
}

export interface ChequeCanvasProps {
  form?: ChequeCanvasForm;
  /** The amount in words as `amountToWords` gives it, or empty. */
  words?: string;
  /** The layout to draw with (`calibration` wins when both are given); else the form's bank's built-in layout. */
  profileSettings?: BankLayout | null;
  calibration?: BankLayout | null;
  /** Draw the sample logo, seal and signature where the layout has no picture of its own. */
  showSampleAssets?: boolean;
}

const maxWordsLineWidth = 87;
const MM_PER_PT = 25.4 / 72;

const mm = layoutNumber;

// A scale or width where 0 also means "use the fallback".
const nonZero = (value: unknown, fallback: number) => mm(value, fallback) || fallback;

const at = (left: number, top: number, zIndex: number): CSSProperties => ({
  position: 'absolute',
  left: `${left}mm`,
  top: `${top}mm`,
  zIndex,
});

// The company's pictures: where they go, how wide a scale unit is, and the sample drawn in their place.
const pictures: ReadonlyArray<{
  className: string;
  image: keyof BankLayout;
  alt: string;
  scale: keyof BankLayout;
  defaultScale: number;
  mmPerUnit: number;
  left: keyof BankLayout;
  top: keyof BankLayout;
  fallback: [number, number];
  zIndex: number;
  Sample: typeof SampleLogo;
}> = [
  { className: 'cheque-logo', image: 'logoImage', alt: 'Company Logo', scale: 'logoScale', defaultScale: 20, mmPerUnit: 1.5, left: 'logoLeft', top: 'logoTop', fallback: [10, 60], zIndex: 4, Sample: SampleLogo },
  { className: 'cheque-seal', image: 'stampImage', alt: 'Company Seal', scale: 'stampScale', defaultScale: 100, mmPerUnit: 0.38, left: 'stampLeft', top: 'stampTop', fallback: [131, 53], zIndex: 6, Sample: SampleSeal },
  { className: 'cheque-signature', image: 'sigImage', alt: 'Authorised Signature', scale: 'sigScale', defaultScale: 100, mmPerUnit: 0.35, left: 'sigLeft', top: 'sigTop', fallback: [130, 50], zIndex: 7, Sample: SampleSignature },
];

export function wordsLineIsSpread(line: string, next: string): boolean {
  return next.trim() !== '' && line.split(' ').filter(Boolean).length >= 4 && line.length >= 28;
}

// The payee's size is measured in the leaf's font; once a web font has arrived, measure again.
function useFontsLoaded(): number {
  const [loaded, setLoaded] = useState(0);
  useEffect(() => {
    const fonts = typeof document !== 'undefined' ? document.fonts : undefined;
    if (!fonts?.addEventListener) return;
    const again = () => setLoaded((n) => n + 1);
    fonts.addEventListener('loadingdone', again);
    void fonts.ready.then(again, () => undefined);
    return () => fonts.removeEventListener('loadingdone', again);
  }, []);
  return loaded;
}

export function ChequeCanvas({ form = {}, words = '', profileSettings, calibration, showSampleAssets = false }: ChequeCanvasProps) {
  const layout: BankLayout = calibration ?? profileSettings ?? builtInLayoutFor(form.bank) ?? {};
  const baseSize = pointSize(layout.fontSize);
  useFontsLoaded();
  const payeeSize = fitPayee(fitFormOf(form, words), layout).sizePt;
  const dateSize = pointSize(layout.dateFontSize);

  const wordsText = chequeWordsText(words);
  const sizing = wordsSizing(wordsText.length);
  const lines = splitWordsIntoLines(wordsText, sizing.budget);
  const wantedWidth = mm(layout.wordsLineWidth, 0);
  const lineWidth = wantedWidth > 0 ? Math.min(wantedWidth, maxWordsLineWidth) : maxWordsLineWidth;
  const figures = form.amount ? amountFigures(form.amount) : '';

  const showCross = Boolean(form.cross || form.crossCheque);
  const showAcPayee = Boolean(form.accountPayee || form.acPayeeCheck);
  const showNotNegotiable = Boolean(form.notNegotiable || form.notNegCheck);
  const validDays = form.validDays || form.validDaysInput || '';
  const acPayeeColor = form.acPayeeColor || layout.acPayeeColor || '#ff0000';

  const boxes = dateBoxes(form.date, Boolean(form.printed20));
  const dateSpace = Math.max(0, mm(layout.dateSpace, 6.5));
  const dateJump = mm(layout.dateJump, 0);

  const leaf: CSSProperties = {
    position: 'relative',
    width: '178mm',
    height: '90mm',
    minWidth: '178mm',
    minHeight: '90mm',
    overflow: 'hidden',
    fontFamily: chequeFontStack(layout.chequeFont),
    fontSize: `${baseSize}pt`,
    fontWeight: 400,
    lineHeight: 1,
    padding: 0,
  };

  return (
    <div className="cheque-canvas" style={leaf}>
      {showCross && (
        <svg
          className="cheque-crossing"
          width={80}
          height={80}
          viewBox="0 0 80 80"
          style={{ ...at(mm(layout.crossLeft, -2), mm(layout.crossTop, 2), 10), overflow: 'visible' }}
          aria-hidden="true"
        >
          <line className="cross-line" x1={0} y1={60} x2={60} y2={0} stroke="#000000" strokeWidth={1.5} />
          <line className="cross-line" x1={15} y1={60} x2={75} y2={0} stroke="#000000" strokeWidth={1.5} />
        </svg>
      )}

      {showAcPayee && (
        <div
          className="ac-payee-stamp"
          style={
            {
              ...at(mm(layout.acLeft, 70), mm(layout.acTop, 8), 5),
              '--ac-payee-color': acPayeeColor,
              color: 'var(--ac-payee-color)',
              fontSize: '11px',
              textAlign: 'center',
              letterSpacing: '0.5px',
              padding: '2px 6px',
              borderTop: '1.5px solid currentColor',
              borderBottom: '1.5px solid currentColor',
              whiteSpace: 'nowrap',
            } as CSSProperties
          }
        >
          A/C PAYEE ONLY
        </div>
      )}

      {form.payee ? (
        <div
          className="cheque-payee"
          style={{
            ...at(mm(layout.payLeft, 20), mm(layout.payTop, 21), 5),
            // Shrunk type is moved down by what it lost, so it still sits on the payee line.
            ...(payeeSize < baseSize ? { paddingTop: `${Number(((baseSize - payeeSize) * MM_PER_PT).toFixed(3))}mm` } : {}),
            fontSize: `${payeeSize}pt`,
            lineHeight: 1.25,
            marginBottom: '2mm',
            letterSpacing: `${PAYEE_LETTER_SPACING_PX}px`,
            whiteSpace: 'pre',
          }}
        >
          {form.payee}
        </div>
      ) : null}

      {lines.map((line, index) => {
        if (line === '') return null;
        const spread = index < 2 && wordsLineIsSpread(line, lines[index + 1]);
        const n = index + 1;
        const left = mm(layout[`line${n}Left` as keyof BankLayout], 20);
        const top = mm(layout[`line${n}Top` as keyof BankLayout], [30, 38, 45][index]);
        const style: CSSProperties = {
          ...at(left, top, 5),
          width: `${lineWidth}mm`,
          maxWidth: `${lineWidth}mm`,
          fontSize: `${baseSize - sizing.reduction}pt`,
          lineHeight: 1.25,
          marginBottom: '2mm',
          whiteSpace: 'nowrap',
          ...(spread ? { display: 'flex', justifyContent: 'space-between' } : { letterSpacing: '0.2px' }),
        };
        return (
          <div key={n} className={`cheque-words-line cheque-words-line-${n}${spread ? ' cheque-words-spread' : ''}`} style={style}>
            {spread ? line.split(' ').filter(Boolean).map((word, i) => <span key={i}>{word}</span>) : line}
          </div>
        );
      })}

      {figures !== '' && (
        <div
          className="cheque-figures"
          style={{
            ...at(mm(layout.numLeft, 120), mm(layout.numTop, 37), 5),
            fontSize: `${baseSize}pt`,
            letterSpacing: `${FIGURES_LETTER_SPACING_PX}px`,
            whiteSpace: 'nowrap',
          }}
        >
          {figures}
        </div>
      )}

      {form.cutBearer && (
        <div
          className="cheque-bearer-cut"
          style={{
            ...at(mm(layout.cutLeft, 137), mm(layout.cutTop, 26), 5),
            fontSize: '11px',
            letterSpacing: '-0.5px',
            whiteSpace: 'nowrap',
          }}
        >
          {'x'.repeat(46)}
        </div>
      )}

      {(showNotNegotiable || validDays !== '') && (
        <div
          className="cheque-notes"
          style={{
            ...at(mm(layout.combLeft, 60), mm(layout.combTop, 60), 5),
            borderTop: '1.5px solid currentColor',
            borderBottom: '1.5px solid currentColor',
            padding: '2px 8px',
            textAlign: 'center',
            fontSize: '10px',
            lineHeight: 1.2,
            whiteSpace: 'nowrap',
          }}
        >
          {showNotNegotiable && <div>NOT NEGOTIABLE</div>}
          {validDays !== '' && <div>{`VALID ${validDays} DAYS ONLY`}</div>}
        </div>
      )}

      <div
        className="cheque-date"
        style={{
          ...at(mm(layout.dateLeft, 120), mm(layout.dateTop, 7), 5),
          display: 'flex',
          fontSize: `${dateSize}pt`,
          lineHeight: 1,
          whiteSpace: 'nowrap',
        }}
      >
        {boxes.map((digit, index) => (
          <span
            key={index}
            className="cheque-date-box"
            style={{
              flex: 'none',
              textAlign: 'center',
              ...(dateSpace > 0 ? { width: `${dateSpace}mm` } : {}),
              ...(index === 6 ? { marginLeft: `${dateJump}mm` } : {}),
            }}
          >
            {digit}
          </span>
        ))}
      </div>

      {pictures.map(({ className, image, alt, scale, defaultScale, mmPerUnit, left, top, fallback, zIndex, Sample }) => {
        const src = layout[image];
        if (!src && !showSampleAssets) return null;
        const width = `${Number((nonZero(layout[scale], defaultScale) * mmPerUnit).toFixed(3))}mm`;
        return (
          <div key={className} className={className} style={{ ...at(mm(layout[left], fallback[0]), mm(layout[top], fallback[1]), zIndex), width, pointerEvents: 'none' }}>
            {src ? (
              <img src={String(src)} alt={alt} style={{ display: 'block', width, height: 'auto', pointerEvents: 'none' }} />
            ) : (
              <Sample width={width} />
            )}
          </div>
        );
      })}
    </div>
  );
}

export default ChequeCanvas;
