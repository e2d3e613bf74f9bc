// Run by hand: cd ui && npx vitest bench --run src/settings/restore.bench.ts
// The page's share of a database restore: the merge of payees and vouchers with today's, and the
// bank-name pass over the records, for the sizes a large register reaches.
import { bench, describe } from 'vitest';
import { normalizeBackupBankNames } from '../cheque/banks';
import { installFakeBridge } from '../test/fakeBridge';
import { mergedPayeesVouchers, restoreDatabase } from './restore';

const voucher = (id: number, tag: string) => ({
  vchNo: `VCH-${tag}-${id}`,
  date: '2026-12-01',
  payee: `Payee ${id}`,
  amount: 1000 + id,
  lines: [{ desc: 'Goods', amt: String(1000 + id) }],
  totalAmt: 1000 + id,
});
const vouchersOf = (n: number, tag: string, from = 1) => Object.fromEntries(Array.from({ length: n }, (_, i) => [String(from + i), voucher(from + i, tag)]));
const recordsOf = (n: number) =>
  Array.from({ length: n }, (_, i) => ({
    id: i + 1,
    date: '2026-12-01',
    payee: `Payee ${i % 20000}`,
    bank: i % 50 === 0 ? 'AXIX Bank' : 'BOC',
    chequeNo: String(100000 + i),
    amount: 1000 + i,
    isCancelled: false,
    createdAt: '2026-12-01T10:00:00+05:30',
  }));

const tenThousand = { vouchers: vouchersOf(10000, 'backup'), records: recordsOf(10000), savedPayees: Array.from({ length: 10000 }, (_, i) => `Payee ${i}`), deletedPayees: ['Old'] };
const today = { payees: Array.from({ length: 10000 }, (_, i) => `Payee ${i + 5000}`), deleted: Array.from({ length: 1000 }, (_, i) => `Gone ${i}`), vouchers: vouchersOf(10000, 'now', 5001) };
const hundredThousand = { backupType: 'Vesk Database Backup', records: recordsOf(100000), vouchers: vouchersOf(10000, 'backup'), savedPayees: [] };

describe('database restore on the page', () => {
  bench('merge of 10,000 vouchers and 10,000 payees with today\'s', () => {
    mergedPayeesVouchers(tenThousand, tenThousand.records, today);
  });

  bench('bank names of 100,000 records', () => {
    normalizeBackupBankNames(hundredThousand);
  });

  bench('everything before the call, 100,000 records and 10,000 vouchers', async () => {
    installFakeBridge({
      get_saved_payees: () => today.payees,
      get_deleted_payees: () => today.deleted,
      get_vouchers: () => today.vouchers,
      restore_cheques: () => ({ inserted: 0, updated: 0, skippedDuplicates: 0, skippedInvalid: 0 }),
      migrate_bank_names_cmd: () => ({}),
    });
    await restoreDatabase(normalizeBackupBankNames(hundredThousand));
  });
});
