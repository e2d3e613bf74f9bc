// Built by printer_sheets.e2e.mjs from the page's own printer modules and put into the running
// program's page: the two sheets and their print calls, as the main window would use them.
import { createRoot } from 'react-dom/client';
import en from '../../ui/src/i18n/locales/en/printer';
import { PrinterCalibSheet, PrinterTestSheet, printCalibrationSheet, printTestSheet } from '../../ui/src/printer/sheets';

const t = (key: string) => en[key] ?? key;

if (!document.getElementById('printer-test-sheet')) {
  const host = document.createElement('div');
  document.body.appendChild(host);
  createRoot(host).render(
    <>
      <PrinterTestSheet t={t} />
      <PrinterCalibSheet t={t} />
    </>,
  );
}

(window as unknown as Record<string, unknown>).__veskPrinterSheets = { printTestSheet, printCalibrationSheet };
