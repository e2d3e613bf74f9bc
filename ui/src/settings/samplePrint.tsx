// The live preview of the layout being edited, and its sample print on the chosen printer.
import { createPortal } from 'react-dom';
import { rule } from '../app/printStyle';
import { ChequeCanvas, type ChequeCanvasForm } from '../cheque/ChequeCanvas';
import type { BankLayout } from '../cheque/layouts';
import type { TFunction } from '../i18n';
import { pageGeometry, pageTransform, printWithProfile, type PrinterProfile, type PrintRoute } from '../printer';

export const SAMPLE_PRINT_STYLE_ID = 'dynamic-sample-print-style';
export const SAMPLE_STYLE_HOLD_MS = 1000;

export const sampleWords =
  'ONE HUNDRED SEVENTY EIGHT MILLION FIVE HUNDRED SIXTY FOUR THOUSAND NINE HUNDRED EIGHTY FIVE RUPEES AND SEVENTY FIVE CENTS ONLY';

export function sampleChequeForm(bank: string): ChequeCanvasForm {
  return {
    bank: bank || 'Default',
    date: '2026-09-27',
    payee: 'ORVANTIX (PVT) LTD',
    amount: '178564985.75',
    cross: true,
    accountPayee: true,
    notNegotiable: true,
    cutBearer: true,
    validDays: '90',
    validDaysInput: '90',
    printed20: false,
  };
}

/** The print style of the sample: only the preview's leaf, on the profile's page and where its transform puts it. */
export function samplePrintCss(pageCss: string, transform: string): string {
  const hidden = ['.titlebar', '.sub-header', '.content', '.app-footer', '.calib-modal-container', '.cheque-print-wrapper', '#root'];
  return [
    `@page { size: ${pageCss}; margin: 0mm; }`,
    '@media print {',
    rule('html, body', 'margin: 0; padding: 0; overflow: hidden; background: #ffffff; -webkit-print-color-adjust: exact; print-color-adjust: exact'),
    rule(hidden.join(', '), 'display: none'),
    // Only the preview stays in the page, one page high, so nothing spills onto a second page.
    rule('body > *:not(.settings-preview-overlay)', 'display: none'),
    rule('html, body', 'height: 100%'),
    rule(
      '.settings-preview-overlay, .settings-preview-card, .settings-preview-frame',
      'position: static; border: none; padding: 0; margin: 0; background: transparent; box-shadow: none; backdrop-filter: none; overflow: visible',
    ),
    rule('.settings-preview-head, .settings-preview-foot', 'display: none'),
    rule('body *', 'visibility: hidden'),
    rule('#sample-cheque-print-area, #sample-cheque-print-area *', 'visibility: visible'),
    rule(
      '#sample-cheque-print-area .cheque-canvas',
      'zoom: 1; width: 178mm; height: 90mm; max-width: 178mm; max-height: 90mm; border: none; box-shadow: none; transform: none',
    ),
    rule(
      '#sample-cheque-print-area',
      `position: fixed; left: 0; top: 0; margin: 0; padding: 0; width: 178mm; height: 90mm; background: transparent; overflow: hidden; transform: ${transform}; transform-origin: top left; page-break-inside: avoid; break-inside: avoid; z-index: 9999999`,
    ),
    '}',
  ].join('\n');
}

/** Prints the preview; the style goes 1 second after the print ended, whichever way it ended. */
export async function printSampleCheque(profile: PrinterProfile | null): Promise<PrintRoute | null> {
  document.getElementById(SAMPLE_PRINT_STYLE_ID)?.remove();
  const geometry = pageGeometry(profile);
  const style = document.createElement('style');
  style.id = SAMPLE_PRINT_STYLE_ID;
  style.textContent = samplePrintCss(geometry.css, pageTransform(profile));
  document.head.appendChild(style);
  try {
    return await printWithProfile(profile);
  } catch (e) {
    console.error('Sample print error:', e);
    return null;
  } finally {
    window.setTimeout(() => style.remove(), SAMPLE_STYLE_HOLD_MS);
  }
}

export function PreviewOverlay({
  bank,
  layout,
  onPrint,
  onClose,
  t,
}: {
  bank: string;
  layout: BankLayout;
  onPrint: () => void;
  onClose: () => void;
  t: TFunction;
}) {
  return createPortal(
    <div className="settings-preview-overlay" role="dialog" aria-modal="true" aria-label={t('chequeLivePreviewTitle')}>
      <div className="settings-preview-card">
        <div className="settings-preview-head">
          <h3>{t('chequeLivePreviewTitle')}</h3>
          <button type="button" className="vk-btn vk-btn--outline" onClick={onClose}>
            {t('btnClose')}
          </button>
        </div>
        <div className="settings-preview-frame">
          <div id="sample-cheque-print-area" className="sample-cheque-print-area">
            <ChequeCanvas form={sampleChequeForm(bank)} words={sampleWords} calibration={layout} showSampleAssets />
          </div>
        </div>
        <div className="settings-preview-foot">
          <span>
            {t('bankProfileLabel')} <strong>{bank}</strong>
          </span>
          <button type="button" className="vk-btn vk-btn--primary" onClick={onPrint}>
            {t('btnPrintTestSample')}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
