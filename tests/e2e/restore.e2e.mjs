// Restores in the real program: a large restore travels as one text and is restored whole with
// its payees, a lone surrogate in a page text is stored as U+FFFD, and stored values nested too
// deep to use neither crash the diagnostics nor the next start.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startApp, startEnvironment } from './harness.mjs';

describe('restores and stored values', () => {
  let env;
  let app;
  before(async () => {
    env = await startEnvironment({ notifications: false });
    app = await startApp(env);
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('a lone surrogate in a page text is stored as the replacement character', async () => {
    const name = await app.execute(`return 'Ac' + String.fromCharCode(0xdc00) + 'me'`);
    assert.deepEqual(await app.invoke('add_saved_payee', { name }), { ok: null });
    const saved = await app.invoke('get_saved_payees', {});
    assert.ok(saved.ok.includes('Ac\ufffdme'), JSON.stringify(saved));
  });

  test('a large database restore arrives whole and is restored with its payees in one go', async () => {
    const r = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const lone = String.fromCharCode(0xd800);
      const records = [];
      for (let i = 0; i < 20000; i++) {
        records.push({ id: i + 1, date: '2024-06-15', payee: 'Payee ' + (i % 300) + (i === 7 ? lone : ''),
          bank: 'HNB', chequeNo: String(100000 + i), amount: 1000 + (i % 97), createdAt: '2024-06-15T10:00:00+05:30',
          isCancelled: false });
      }
      const vouchers = {};
      for (let i = 1; i <= 2000; i++) vouchers[String(i)] = { vchNo: 'V' + i, payee: 'Payee ' + i };
      const payeesVouchers = { savedPayees: ['Kamal', 'Nimal' + lone], deletedPayees: ['Acme'], vouchers };
      window.__VESK_IPC__.invoke('restore_cheques', { records, payeesVouchers }).then(
        (summary) => done({ summary }), (e) => done({ error: String(e) }));`);
    assert.deepEqual(r, { summary: { inserted: 20000, updated: 0, skippedDuplicates: 0, skippedInvalid: 0 } });
    assert.deepEqual(await app.invoke('get_cheque_count', {}), { ok: 20000 });
    const rows = (await app.invoke('get_cheques', {})).ok;
    assert.equal(rows.find((c) => c.id === 8).payee, 'Payee 7\ufffd');
    assert.deepEqual((await app.invoke('get_saved_payees', {})).ok.sort(), ['Kamal', 'Nimal\ufffd']);
    assert.equal(Object.keys((await app.invoke('get_vouchers', {})).ok).length, 2000);
  });

  test('values nested too deep to use neither crash the diagnostics nor the next start', async () => {
    const deep = '['.repeat(100000) + ']'.repeat(100000);
    for (const [key, value] of [
      ['saved_layouts', `{"AXIX Bank": ${deep}}`],
      ['printer_profiles', `{"profiles": ${deep}}`],
    ]) {
      assert.deepEqual(await app.invoke('save_app_setting', { key, value }), { ok: null });
    }
    const report = await app.invoke('diagnostics_report', { uiLang: 'en' });
    assert.equal(report.ok?.layouts, 0, JSON.stringify(report).slice(0, 300));
    await app.stop();
    app = await startApp(env);
    assert.deepEqual(await app.invoke('get_app_version', {}), { ok: '2.1.0' });
    assert.equal((await app.invoke('diagnostics_report', { uiLang: 'en' })).ok?.cheques, 20000);
    const layouts = await app.invoke('get_app_setting', { key: 'saved_layouts', defaultVal: '' });
    assert.equal(layouts.ok?.length, 100000 * 2 + 15, 'left as it was');
  });
});
