// The print style of the main window's cheque: only the leaf is printed, at full size, placed
// on the printer's page by the profile's transform.
export const PRINT_STYLE_ID = 'dynamic-print-style';

export const important = (block: string) =>
  block
    .split(';')
    .map((d) => d.trim())
    .filter(Boolean)
    .map((d) => `${d} !important;`)
    .join(' ');

export const rule = (selector: string, block: string) => `${selector} { ${important(block)} }`;

export function chequePrintCss(pageSize: string, transform: string, pageHeightMm: number): string {
  const docHeight = Math.floor(pageHeightMm * 0.9);
  const hidden = ['.titlebar', '.sub-header', '.form-panel', '.history-section', '.section-title', '.preview-title', '.app-footer'];
  return [
    `@page { size: ${pageSize}; margin: 0mm; }`,
    '@media print {',
    rule('html, body', 'margin: 0; padding: 0; background: #ffffff; overflow: hidden; -webkit-print-color-adjust: exact; print-color-adjust: exact'),
    rule(hidden.join(', '), 'display: none'),
    // The document is kept shorter than one page so the rest of the window cannot spill onto a
    // second one (the engine paginates a little less than the paper per page); the leaf itself is
    // fixed at the corner and unaffected.
    rule('html, body, #root, .app-root', `height: ${docHeight}mm; max-height: ${docHeight}mm; min-height: 0; overflow: hidden`),
    rule('.content, .preview-panel', 'display: block; padding: 0; margin: 0; border: none; box-shadow: none; background: transparent'),
    rule('.cheque-print-wrapper, .cheque-print-wrapper *', 'visibility: visible'),
    rule(
      '.cheque-print-wrapper .cheque-canvas',
      'zoom: 1; width: 178mm; height: 90mm; max-width: 178mm; max-height: 90mm; border: none; box-shadow: none; transform: none',
    ),
    rule(
      '.cheque-print-wrapper',
      `position: fixed; left: 0; top: 0; margin: 0; padding: 0; transform: ${transform}; transform-origin: top left; width: 178mm; height: 90mm; background: transparent; overflow: hidden; page-break-after: avoid; page-break-inside: avoid; break-after: avoid; break-inside: avoid; z-index: 9999999`,
    ),
    '}',
  ].join('\n');
}

export function putPrintStyle(css: string): void {
  removePrintStyle();
  const style = document.createElement('style');
  style.id = PRINT_STYLE_ID;
  style.textContent = css;
  document.head.appendChild(style);
}

export function removePrintStyle(): void {
  document.getElementById(PRINT_STYLE_ID)?.remove();
}
