// The files the settings dialog writes and reads go through the shell's dialogs, starting in
// the backup folder; only paths the user chose are read or written.
import { invoke } from '../shell/invoke';
import { dialog, fs, path, type DialogFilter } from '../shell/native';

export const BACKUP_FILTER: DialogFilter[] = [{ name: 'JSON Backup File', extensions: ['json'] }];
export const LAYOUT_FILTER: DialogFilter[] = [{ name: 'JSON', extensions: ['json'] }];

export async function appVersionText(): Promise<string> {
  try {
    const v = await invoke('get_app_version', {});
    return typeof v === 'string' ? v : '';
  } catch {
    return '';
  }
}

export async function backupFolder(): Promise<string | null> {
  try {
    const dir = await invoke('ensure_backup_dir', {});
    return typeof dir === 'string' && dir ? dir : null;
  } catch (e) {
    console.error('Backup folder error:', e);
    return null;
  }
}

/** Where a save dialog starts: the name inside the backup folder, or the bare name without one. */
export async function inBackupFolder(folder: string | null, name: string): Promise<string> {
  if (!folder) return name;
  try {
    return await path.join(folder, name);
  } catch {
    return name;
  }
}

/** Asks where to save and writes the value as JSON indented by 2; null when the user cancelled. */
export async function saveJsonFile(folder: string | null, name: string, filters: DialogFilter[], value: unknown): Promise<string | null> {
  const chosen = await dialog.save({ defaultPath: await inBackupFolder(folder, name), filters });
  if (!chosen) return null;
  await fs.writeTextFile(chosen, JSON.stringify(value, null, 2));
  return chosen;
}
