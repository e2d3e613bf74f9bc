// @vitest-environment node
// What shaping costs a long register: the transaction report of 10,000 cheques with Latin
// payees beside the same with Sinhala and Tamil payees (700 distinct names, as in a real
// register). Run: cd ui && npx vitest bench --run src/vouchers/pdf/shapedReport.bench.ts
import { bench, describe } from 'vitest';
import type { ChequeRow } from '../../app/chequeForm';
import { pdfBytes } from './document';
import { readFontsFromDisk } from '../../test/pdfProbe';
import { buildTransactionReportPdf, REGISTER_LAYOUT } from './reportPdf';

readFontsFromDisk();

const SINHALA = ['ශ්‍රී', 'ක්‍ෂේත්‍ර', 'ප්‍රදීප්', 'පෙරේරා', 'සුනිල්', 'විද්‍යාලය'];
const TAMIL = ['க்ஷேத்திரம்', 'கொழும்பு', 'சென்னை', 'கணக்கு', 'தமிழ்'];

const register = (payee: (i: number) => string): ChequeRow[] =>
  Array.from({ length: 10_000 }, (_, i) => ({
    id: i + 1,
    date: '2026-12-20',
    payee: payee(i % 700),
    bank: ['BOC', "People's Bank", 'Sampath Bank', 'HNB'][i % 4],
    chequeNo: String(100000 + i).padStart(6, '0'),
    amount: 1000 + (i % 997) * 13.25,
    isCancelled: i % 25 === 0,
    createdAt: '2026-12-19T10:00:00+05:30',
  }));

const latin = register((n) => `Payee number ${n} Trading Company (Pvt) Ltd`);
const shaped = register((n) => {
  const words = n % 2 ? SINHALA : TAMIL;
  return `${words[n % words.length]} ${words[(n >> 3) % words.length]} ${n} Co`;
});

describe('transaction report, 10,000 cheques', () => {
  for (const [name, rows] of [['Latin payees', latin], ['Sinhala and Tamil payees', shaped]] as const)
    bench(name, async () => {
      pdfBytes(await buildTransactionReportPdf(rows, { from: '2026-01-01', to: '2026-12-31' }, REGISTER_LAYOUT));
    }, { iterations: 5, warmupIterations: 1 });
});
