import { describe, expect, it } from 'vitest';
import { shortenFolderPath, splitFilePath } from './SettingsPopup';

describe('file card', () => {
  it.each([
    ['C:\\Users\\Ann\\Documents\\Vesk\\Backups\\vesk_backup.json', { name: 'vesk_backup.json', folder: 'C:\\Users\\Ann\\Documents\\Vesk\\Backups' }],
    ['/home/ann/vesk_backup.json', { name: 'vesk_backup.json', folder: '/home/ann' }],
    ['vesk_backup.json', { name: 'vesk_backup.json', folder: '' }],
  ])('splitFilePath(%j)', (path, parts) => expect(splitFilePath(path)).toEqual(parts));

  it.each([
    ['C:\\Users\\Ann\\Documents', 42, 'C:\\Users\\Ann\\Documents'],
    ['C:\\Users\\Annabelle\\Documents\\Vesk\\Backups\\Monthly', 30, 'C:\\Users\\…\\Backups\\Monthly'],
    ['/home/annabelle/documents/vesk/backups', 24, '/home/…/vesk/backups'],
    ['C:\\Users\\averyveryveryverylongfoldername', 20, 'C:\\Users\\…\\averyver…'],
  ])('shortenFolderPath(%j, %d)', (folder, max, out) => {
    expect(shortenFolderPath(folder, max)).toBe(out);
    expect(shortenFolderPath(folder, max).length).toBeLessThanOrEqual(max);
  });
});
