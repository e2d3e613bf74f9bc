// @vitest-environment node
// Building the register's transaction report for 10,000 cheques: time per build, and the size
// of the document (printed once). Run: cd ui && npx vitest bench --run src/vouchers/pdf
import { bench, describe } from 'vitest';
import type { ChequeRow } from '../../app/chequeForm';
import { pdfBytes } from './document';
import { buildTransactionReportPdf, REGISTER_LAYOUT } from './reportPdf';

const rows: ChequeRow[] = Array.from({ length: 10_000 }, (_, i) => ({
  id: i + 1,
  date: '2026-12-20',
  payee: `Payee number ${i % 700} Trading Company (Pvt) Ltd`,
  bank: ['BOC', "People's Bank", 'Sampath Bank', 'HNB'][i % 4],
  chequeNo: String(100000 + i).padStart(6, '0'),
  amount: 1000 + (i % 997) * 13.25,
  isCancelled: i % 25 === 0,
  createdAt: '2026-12-19T10:00:00+05:30',
}));

let reported = false;
describe('transaction report, 10,000 cheques', () => {
  bench(
    'build and output',
    async () => {
      const doc = await buildTransactionReportPdf(rows, { from: '2026-01-01', to: '2026-12-31' }, REGISTER_LAYOUT);
      const bytes = pdfBytes(doc);
      if (!reported) {
        reported = true;
        console.log(`report: ${doc.getNumberOfPages()} pages, ${(bytes.length / 1024 / 1024).toFixed(2)} MiB`);
      }
    },
    { iterations: 5, warmupIterations: 1 },
  );
});
