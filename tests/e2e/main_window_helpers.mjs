// What the window tests that print cheques share: typing into the form, comparing millimetres,
// and a main window set up on the CUPS test printer.
import assert from 'node:assert/strict';

import { waitFor } from './harness.mjs';

// Script that defines setInput(id, value): sets a controlled input the way typing does.
export const SET_INPUT = `
  const setInput = (id, value) => {
    const el = document.getElementById(id);
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };`;

export const near = (actual, expected, what, tolerance = 0.5) =>
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual.toFixed(2)} mm, expected ${expected.toFixed(2)} mm`);

// Today's local date as the register writes it, YYYY-MM-DD.
export const today = () => {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
};

// Loads the page again, so the window reads its settings at start once more.
export async function reloadMainWindow(app) {
  await app.execute('window.__beforeReload = true; setTimeout(() => location.reload(), 0);');
  await waitFor(() => app.execute("return !window.__beforeReload && !!document.querySelector('.app-root[data-main-ready]')").catch(() => false), {
    timeout: 20000,
    what: 'the main window after the reload',
  });
}

// Stores a silent A4 profile for a printer the machine does not have, with the reminders off: for
// window tests that look at the window and print nothing.
export async function storeLookingProfile(app) {
  const profiles = {
    version: 1,
    defaultId: 'p',
    notice: '',
    layoutBase: null,
    profiles: [{ id: 'p', name: '', printerName: 'EPSON L3150 Series', feedMode: 'centre', paper: 'a4', alwaysDialog: false, migrated: false, calibration: {} }],
  };
  for (const [key, value] of Object.entries({ printer_profiles: JSON.stringify(profiles), cheque_reminders_enabled: '0' })) {
    assert.deepEqual(await app.invoke('save_app_setting', { key, value }), { ok: null });
  }
}

// Stores one silent printer profile on the test queue (plus `settings`) and restarts the page.
// Call it before the test records cheques: a page that starts with no stored profiles and a
// register that is not empty stores a profile of its own (carried over from the old printer
// setting, always through the print dialog), and a page still starting could store it over ours.
export async function useTestPrinter(app, queue, settings = {}) {
  const profiles = {
    version: 1,
    defaultId: 'e2e',
    notice: '',
    layoutBase: null,
    profiles: [
      { id: 'e2e', name: 'Test queue', printerName: queue, feedMode: 'side', paper: 'cheque-legacy', alwaysDialog: false, migrated: false, calibration: {} },
    ],
  };
  for (const [key, value] of Object.entries({ printer_profiles: JSON.stringify(profiles), cheque_reminders_enabled: '0', ...settings })) {
    assert.deepEqual(await app.invoke('save_app_setting', { key, value }), { ok: null });
  }
  await reloadMainWindow(app);
  const stored = await app.invoke('get_app_setting', { key: 'printer_profiles', defaultVal: '' });
  assert.deepEqual(JSON.parse(stored.ok), profiles, 'the test printer profile was stored over');
}

export const LANGUAGES = { en: 'English', si: 'සිංහල', ta: 'தமிழ்' };

// Chooses an interface language in the title bar, as a clerk does.
export async function chooseLanguage(app, code) {
  if ((await app.execute('return document.body.dataset.lang')) === code) return;
  await app.execute("document.querySelector('.custom-lang-select .custom-select-trigger').click()");
  await waitFor(
    () =>
      app.execute(
        `const item = [...document.querySelectorAll('.custom-select-item')].find((el) => el.textContent.trim() === arguments[0]);
         if (!item) return false;
         item.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 }));
         return true;`,
        LANGUAGES[code],
      ),
    { what: `the language ${code}` },
  );
  await waitFor(async () => (await app.execute('return document.body.dataset.lang')) === code, { what: `the page in ${code}` });
}
