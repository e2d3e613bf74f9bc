// @vitest-environment node
// The PDF documents as the worker builds them (the document and its base64 for the shell), on
// the same pages and rows as tests/bench/pdf_anchor.py draws with cairo: the transaction report
// of 10,000 and of 100,000 cheques, the payees summary of 700 payees, and a voucher.
// Run: cd ui && npx vitest bench --run src/vouchers/pdf/pdfDocuments.bench.ts
//      /usr/bin/python3 ../tests/bench/pdf_anchor.py
import { bench, describe } from 'vitest';
import type { ChequeRow } from '../../app/chequeForm';
import type { VoucherData } from '../voucher';
import { buildPdfFile, type PdfRequest } from './requests';

const BANKS = ['BOC', "People's Bank", 'Sampath Bank', 'HNB'];
const cheques = (count: number): ChequeRow[] =>
  Array.from({ length: count }, (_, i) => ({
    id: i + 1,
    date: '2026-12-20',
    payee: `Payee number ${i % 700} Trading Company (Pvt) Ltd`,
    bank: BANKS[i % 4],
    chequeNo: String(100000 + i).padStart(6, '0'),
    amount: 1000 + (i % 997) * 13.25,
    isCancelled: i % 25 === 0,
    createdAt: '2026-12-19T10:00:00+05:30',
  }));

const cards = Array.from({ length: 700 }, (_, i) => ({
  name: `Payee number ${i} Trading Company (Pvt) Ltd`,
  activeCount: 1 + (i % 40),
  totalAmount: 25000 + i * 113.5,
  bankBreakdown: Object.fromEntries(BANKS.slice(0, 1 + (i % 4)).map((b) => [b, {}])),
}));

const voucher: VoucherData = {
  vchNo: 'BRT-482915',
  date: '12/19/2026',
  time: '10:15:00 AM',
  chequeDate: '2026-12-20',
  payee: 'Payee number 42 Trading Company (Pvt) Ltd',
  chequeNo: '000123',
  bank: "People's Bank",
  amount: 15000,
  lines: Array.from({ length: 5 }, (_, i) => ({ desc: `Stationery and office supplies, order ${i + 1}`, amt: '3000.00' })),
  totalAmt: 15000,
};
const branding = { companyName: 'Blue River Traders (Pvt) Ltd', companyAddress: '12 Galle Road, Colombo 03', companyContact: '011 2345678', companyEmail: 'accounts@blueriver.lk' };

const range = { from: '2026-01-01', to: '2026-12-31' };
const cases: [string, PdfRequest, readonly unknown[], number][] = [
  ['transaction report, 10,000 cheques', { kind: 'transactionReport', layout: 'register', range, logo: '' }, cheques(10_000), 5],
  ['transaction report, 100,000 cheques', { kind: 'transactionReport', layout: 'register', range, logo: '' }, cheques(100_000), 3],
  ['payees summary, 700 payees', { kind: 'payeesSummary', logo: '' }, cards, 20],
  ['voucher', { kind: 'voucher', voucher, branding }, [], 50],
];

// The anchor prints medians; so does this, beside the library's own table.
const median = (values: number[]) => [...values].sort((x, y) => x - y)[Math.floor(values.length / 2)];

for (const [name, request, items, iterations] of cases) {
  const times: number[] = [];
  let file = { base64: '', pages: 0 };
  describe(name, () => {
    bench(
      'build and base64',
      async () => {
        const t0 = performance.now();
        file = await buildPdfFile(request, items);
        times.push(performance.now() - t0);
      },
      {
        iterations,
        warmupIterations: 1,
        warmupTime: 0,
        setup: () => {
          times.length = 0;
        },
        teardown: () => {
          if (times.length < iterations) return;
          const mib = (file.base64.length * 3) / 4 / 1048576;
          console.log(`${name}: median ${median(times).toFixed(1)} ms over ${times.length} runs, ${file.pages} pages, ${mib.toFixed(2)} MiB`);
        },
      },
    );
  });
}
