// The older installed copy: the check a few seconds after start, and the page's answers.
import { invoke } from '../shell/invoke';

export interface OldMsiCopy {
  productCode: string;
  version: string;
  installLocation: string;
}

export const DONT_ASK_KEY = 'old_msi_dont_ask';

// The copy to offer, or null when there is none or the user asked not to hear of this one again.
export async function checkOldInstalledCopy(): Promise<OldMsiCopy | null> {
  const copy = (await invoke('find_old_msi_copy', {})) as unknown as OldMsiCopy | null;
  if (!copy || typeof copy.productCode !== 'string') return null;
  const declined = await invoke('get_app_setting', { key: DONT_ASK_KEY, defaultVal: '' });
  return String(declined).toUpperCase() === copy.productCode.toUpperCase() ? null : copy;
}

// The uninstaller's exit code; a copy that is gone counts as removed (1605), any other failure as -1.
export async function removeOldCopy(copy: OldMsiCopy): Promise<number> {
  try {
    const code = await invoke('remove_old_msi_copy', { productCode: copy.productCode });
    return typeof code === 'number' ? code : -1;
  } catch (e) {
    return String(e instanceof Error ? e.message : e).includes('NOT_FOUND') ? 1605 : -1;
  }
}

// 1602 and 1223: the user cancelled or declined the permission prompt, so nothing is said.
export function removalOutcome(code: number): 'silent' | 'done' | 'failed' {
  if (code === 1602 || code === 1223) return 'silent';
  if (code === 0 || code === 3010 || code === 1605) return 'done';
  return 'failed';
}

export async function rememberDontAsk(copy: OldMsiCopy): Promise<void> {
  await invoke('save_app_setting', { key: DONT_ASK_KEY, value: copy.productCode }).catch(() => undefined);
}
