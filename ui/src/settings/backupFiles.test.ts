import { describe, expect, it } from 'vitest';
import type { PrinterProfile } from '../printer';
import {
  backupSummary,
  buildDatabaseBackup,
  buildLayoutExport,
  detectBackupType,
  layoutExportFileName,
  parseBackupJson,
} from './backupFiles';
import { toEditorLayout } from './conversions';

const now = new Date(2026, 11, 19, 9, 5, 7, 42);

describe('parseBackupJson', () => {
  it.each([
    ['{"records":[]}', { records: [] }],
    ['\uFEFF{"records":[]}', { records: [] }],
    ['\uFEFF\uFEFF{}', null],
    ['not json', null],
    ['', null],
  ])('%j', (text, value) => expect(parseBackupJson(text)).toEqual(value));
});

describe('detectBackupType', () => {
  it.each([
    [{ backupType: ' Vesk Database Backup ' }, 'database'],
    [{ backupType: 'Vesk Templates Backup', records: [] }, 'templates'],
    [{ backupType: 'Templates & Alignments Backup' }, 'templates'],
    [{ records: [] }, 'database'],
    [{ layouts: {} }, 'templates'],
    [{ branding: {} }, 'templates'],
    [{ layouts: {}, records: 'x' }, 'unknown'],
    [{ backupType: 'Other' }, 'unknown'],
    [[{ records: [] }], 'unknown'],
    [42, 'unknown'],
    [null, 'unknown'],
  ])('%j -> %s', (value, type) => expect(detectBackupType(value)).toBe(type));
});

describe('backupSummary', () => {
  it('counts arrays and objects and shows the first date present in local time', () => {
    const summary = backupSummary({
      backupDate: new Date(2026, 0, 2, 3, 4).toISOString(),
      date: 'ignored',
      appVersion: '2.1.0',
      layouts: { BOC: {}, HNB: {} },
      records: [{}, {}, {}],
      bankChequeNos: { BOC: '1' },
      vouchers: { 1: {} },
      savedPayees: ['A', 'B'],
    });
    expect(summary).toEqual({ date: '2026-01-02 03:04', appVersion: '2.1.0', layouts: 2, records: 3, chequeNos: 1, vouchers: 1, payees: 2 });
  });

  it.each([{}, { exportDate: 'soon', appVersion: 7, layouts: 'x' }, 'text'])('gives empty texts and zeros for %j', (value) => {
    expect(backupSummary(value)).toEqual({ date: '', appVersion: '', layouts: 0, records: 0, chequeNos: 0, vouchers: 0, payees: 0 });
  });
});

describe('database backup', () => {
  it('writes its members in order and adds the payees of the records', () => {
    const backup = buildDatabaseBackup({
      appVersion: '2.1.0',
      now,
      records: [{ payee: ' Nimal ' }, { payee: 'Kamal' }, { payee: '' }, { payee: 'Nimal' }],
      savedPayees: ['Kamal'],
      vouchers: {},
      deletedPayees: [],
      bankChequeNos: { BOC: '12' },
    });
    expect(Object.keys(backup)).toEqual([
      'appName', 'backupType', 'appVersion', 'exportDate', 'version', 'backupDate', 'records', 'savedPayees', 'vouchers', 'deletedPayees', 'bankChequeNos',
    ]);
    expect(backup.exportDate).toBe(now.toISOString());
    expect(backup.exportDate).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(backup.savedPayees).toEqual(['Kamal', 'Nimal']);
  });
});

describe('layout export', () => {
  const profile: PrinterProfile = {
    id: 'p', name: 'Desk', printerName: '\\\\OFFICE-PC\\Epson L3150 ', feedMode: 'side', paper: 'a4', alwaysDialog: false, migrated: false,
    calibration: { offsetX: 0.5, offsetY: 0, scaleX: 1, scaleY: 1 },
  };

  it.each([
    ['A/B & C. (Ltd)', 'vesk_layout_A-B-C-Ltd_2026-12-19.json'],
    ['Sampath Bank', 'vesk_layout_Sampath-Bank_2026-12-19.json'],
    ['///', 'vesk_layout_Layout_2026-12-19.json'],
    ['', 'vesk_layout_Layout_2026-12-19.json'],
  ])('file name of %j', (bank, name) => expect(layoutExportFileName(bank, now)).toBe(name));

  it('carries the flat layout of the edited values, the printer without its server and the layout base', () => {
    const layout = { ...toEditorLayout(null), payee: { x: '21', y: '' }, chequeFont: 'Arial' };
    const file = buildLayoutExport({ bank: 'A/B & C. (Ltd)', layout, printerProfile: profile, printerName: profile.printerName, layoutBase: null, appVersion: '2.1.0', now });
    expect(Object.keys(file)).toEqual(['kind', 'schemaVersion', 'appVersion', 'exportDate', 'bank', 'layout', 'fitsBankProfiles', 'printer', 'layoutBase']);
    const flat = file.layout['A/B & C. (Ltd)'];
    expect(Object.keys(flat).slice(0, 7)).toEqual(['chequeFont', 'dateTop', 'dateLeft', 'dateSpace', 'dateJump', 'payLeft', 'line1Top']);
    expect(flat).toMatchObject({ chequeFont: 'Arial', payLeft: 21, wordsLineWidth: 87 });
    expect(flat).not.toHaveProperty('payTop');
    expect(file.fitsBankProfiles).toBe(false);
    expect(file.printer).toEqual({ name: 'Epson L3150', feedMode: 'side', paper: 'a4', calibrated: true, calibration: profile.calibration });
  });

  it('fits the bank profiles for an ordinary bank name and says so', () => {
    const file = buildLayoutExport({ bank: "People's Bank (Ltd) - 2", layout: toEditorLayout(null), printerProfile: null, printerName: '', layoutBase: null, appVersion: '', now });
    expect(file.fitsBankProfiles).toBe(true);
    expect(file.printer).toBeNull();
  });
});
