import { pdfBytes } from './document';
import { buildTransactionReportPdf, REGISTER_LAYOUT } from './reportPdf';
const rows = Array.from({ length: 10_000 }, (_, i) => ({
  id: i + 1, date: '2026-12-20', payee: `Payee number ${i % 700} Trading Company (Pvt) Ltd`,
  bank: ['BOC', "People's Bank", 'Sampath Bank', 'HNB'][i % 4], chequeNo: String(100000 + i).padStart(6, '0'),
  amount: 1000 + (i % 997) * 13.25, isCancelled: i % 25 === 0, createdAt: '2026-12-19T10:00:00+05:30',
}));
for (let k = 0; k < 3; k++) {
  const t0 = performance.now();
  const doc = await buildTransactionReportPdf(rows as any, { from: '2026-01-01', to: '2026-12-31' }, REGISTER_LAYOUT);
  const t1 = performance.now();
  const b = pdfBytes(doc);
  console.log('build', (t1 - t0).toFixed(0), 'output', (performance.now() - t1).toFixed(0), b.length);
}
