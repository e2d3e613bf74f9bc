// Points the running program at the CUPS test queue: one profile that prints the 178 x 90 mm page
// without rotation, the given settings, and the page loaded again so the window reads them.
import assert from 'node:assert/strict';

import { waitFor } from './harness.mjs';

export async function useTestQueue(app, printer, settings = {}) {
  const profiles = {
    version: 1,
    defaultId: 'e2e',
    notice: '',
    layoutBase: null,
    profiles: [
      { id: 'e2e', name: 'Test queue', printerName: printer.queue, feedMode: 'side', paper: 'cheque-legacy', alwaysDialog: false, migrated: false, calibration: {} },
    ],
  };
  for (const [key, value] of Object.entries({ printer_profiles: JSON.stringify(profiles), cheque_reminders_enabled: '0', ...settings })) {
    assert.deepEqual(await app.invoke('save_app_setting', { key, value }), { ok: null });
  }
  await app.execute('window.__beforeReload = true; setTimeout(() => location.reload(), 0);');
  await waitFor(() => app.execute("return !window.__beforeReload && !!document.querySelector('.app-root[data-main-ready]')").catch(() => false), {
    timeout: 20000,
    what: 'the main window after the reload',
  });
}
