// The test and calibration sheets: printable 178 x 90 mm drawings that wait off-screen in the
// body and show only while their own print style is in force.
import { createPortal } from 'react-dom';
import { pageGeometry, pageTransform } from './geometry';
import { printWithStyle } from './print';
import type { Calibration, PrinterProfile, PrintRoute, Translate } from './types';
import { CROSS_A, CROSS_B } from './types';
import './printer.css';

const tickLength = (n: number, long: number, mid: number, short: number) => (n % 10 === 0 ? long : n % 5 === 0 ? mid : short);
const range = (from: number, to: number, step = 1) => Array.from({ length: Math.floor((to - from) / step) + 1 }, (_, i) => from + i * step);

function SheetFrame({ id, children }: { id: string; children: React.ReactNode }) {
  return createPortal(
    <div id={id} className="printer-test-sheet" aria-hidden="true">
      <svg viewBox="0 0 178 90" width="178mm" height="90mm" xmlns="http://www.w3.org/2000/svg">
        {children}
      </svg>
    </div>,
    document.body,
  );
}

function DateBox({ t }: { t: Translate }) {
  return (
    <g>
      <rect x={128} y={5} width={44} height={10} fill="none" stroke="#000" strokeWidth={0.4} />
      <text x={150} y={11.8} textAnchor="middle" fontSize={4} fontWeight="bold" fill="#000">
        {t('dateEdge')}
      </text>
    </g>
  );
}

export function PrinterTestSheet({ t }: { t: Translate }) {
  return (
    <SheetFrame id="printer-test-sheet">
      <rect x={0.3} y={0.3} width={177.4} height={89.4} fill="none" stroke="#1e40af" strokeWidth={0.6} strokeDasharray="3 1.5" />
      <g stroke="#000" strokeWidth={0.2}>
        {range(0, 170).map((a) => (
          <line key={a} x1={4 + a} y1={4} x2={4 + a} y2={tickLength(a, 9, 7.5, 6)} />
        ))}
      </g>
      <g fontSize={2.6} textAnchor="middle" fill="#000">
        {range(10, 170, 10).map((a) => (
          <text key={a} x={4 + a} y={12.5}>
            {a / 10}
          </text>
        ))}
      </g>
      <g stroke="#dc2626" strokeWidth={0.3} fill="none" data-mark="centre">
        <line x1={89} y1={30} x2={89} y2={60} />
        <line x1={74} y1={45} x2={104} y2={45} />
        <circle cx={89} cy={45} r={3} />
      </g>
      <DateBox t={t} />
      <line x1={140} y1={45} x2={168} y2={45} stroke="#000" strokeWidth={1.2} />
      <polygon points="166,40 176,45 166,50" fill="#000" />
      <text x={150} y={56} textAnchor="middle" fontSize={3.2} fontWeight="bold" fill="#000">
        {t('testSheetArrow')}
      </text>
      <text x={8} y={84} fontSize={3.2} fill="#000">
        {t('testSheetTitle')}
      </text>
    </SheetFrame>
  );
}

const target = (v: number) => `${v.toFixed(1)} mm`;

function Cross({ x, y, letter }: { x: number; y: number; letter: string }) {
  return (
    <g data-mark={letter}>
      <g stroke="#dc2626" fill="none">
        <line x1={x - 6} y1={y} x2={x + 6} y2={y} strokeWidth={0.3} />
        <line x1={x} y1={y - 6} x2={x} y2={y + 6} strokeWidth={0.3} />
        <circle cx={x} cy={y} r={2.5} strokeWidth={0.25} />
      </g>
      <text x={x + 3.5} y={y - 3} fontSize={4} fontWeight="bold" fill="#dc2626">
        {letter}
      </text>
    </g>
  );
}

export function PrinterCalibSheet({ t }: { t: Translate }) {
  return (
    <SheetFrame id="printer-calib-sheet">
      <rect x={0.3} y={0.3} width={177.4} height={89.4} fill="none" stroke="#1e40af" strokeWidth={0.5} strokeDasharray="3 1.5" />
      <g stroke="#000" strokeWidth={0.15}>
        {range(0, 30).map((c) => {
          const len = tickLength(c, 2.6, 1.8, 1.1);
          return (
            <g key={c}>
              <line x1={c} y1={CROSS_A.y} x2={c} y2={CROSS_A.y - len} />
              <line x1={CROSS_A.x} y1={c} x2={CROSS_A.x - len} y2={c} />
            </g>
          );
        })}
      </g>
      <Cross x={CROSS_A.x} y={CROSS_A.y} letter="A" />
      <Cross x={CROSS_B.x} y={CROSS_B.y} letter="B" />
      <g fontSize={3} fill="#000">
        <text x={26} y={29}>{`A: ← ${target(CROSS_A.x)} · ↑ ${target(CROSS_A.y)}`}</text>
        <text x={152} y={79} textAnchor="end">{`B: ← ${target(CROSS_B.x)} · ↑ ${target(CROSS_B.y)}`}</text>
      </g>
      <DateBox t={t} />
      <text x={40} y={44} fontSize={4.2} fontWeight="bold" fill="#000">
        {t('calibSheetTitle')}
      </text>
      <foreignObject x={40} y={47} width={100} height={16}>
        <div className="printer-sheet-note">{t('calibSheetFeed')}</div>
      </foreignObject>
    </SheetFrame>
  );
}

// The print style of one sheet: only that sheet shows, at the page's top-left corner, turned
// and moved onto the page by `transform`.
export function sheetPrintCss(sheetId: string, pageCss: string, transform: string, hidden: string[]): string {
  return `@page { size: ${pageCss} !important; margin: 0mm !important; }
@media print {
  html, body { margin: 0 !important; padding: 0 !important; background: #fff !important; overflow: hidden !important;
    -webkit-print-color-adjust: exact !important; print-color-adjust: exact !important; }
  body * { visibility: hidden !important; }
  /* Invisible content still takes room and would print as further blank pages; one page's
     height keeps the page that the fixed sheet is on. */
  body > *:not(#${sheetId}) { display: none !important; }
  html, body { height: 100% !important; }
  ${hidden.join(', ')} { display: none !important; }
  #${sheetId}, #${sheetId} * { visibility: visible !important; }
  #${sheetId} { position: fixed !important; left: 0 !important; top: 0 !important; display: block !important;
    width: 178mm !important; height: 90mm !important; transform: ${transform} !important;
    transform-origin: top left !important; z-index: 9999999 !important; }
}`;
}

export function printTestSheet(profile: PrinterProfile | null | undefined): Promise<PrintRoute> {
  const g = pageGeometry(profile);
  const css = sheetPrintCss('printer-test-sheet', g.css, g.transform, ['.cheque-print-wrapper', '.sample-cheque-print-area']);
  return printWithStyle({ id: 'printer-test-print-style', css }, profile);
}

// Uncalibrated unless a calibration is given: the sheet to be measured must show the printer's own error.
export function printCalibrationSheet(profile: PrinterProfile | null | undefined, calibration?: Calibration | null): Promise<PrintRoute> {
  const g = pageGeometry(profile);
  const transform = calibration ? pageTransform(profile, calibration) : g.transform;
  const css = sheetPrintCss('printer-calib-sheet', g.css, transform, [
    '.cheque-print-wrapper',
    '.sample-cheque-print-area',
    '#printer-test-sheet',
  ]);
  return printWithStyle({ id: 'printer-calib-sheet-style', css }, profile);
}
