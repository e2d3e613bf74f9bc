// The settings dialog's own message popup: it sits above the dialog, can carry a written file
// as a card, and can offer one more action beside OK.
import { useEffect, useRef } from 'react';
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { CheckCircleIcon, InfoIcon } from '../shell/icons';

export interface SettingsPopupRequest extends PopupRequest {
  filePath?: string;
  secondaryAction?: { label: string; onClick: () => void };
}

export function splitFilePath(path: string): { name: string; folder: string } {
  const cut = Math.max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  return cut < 0 ? { name: path, folder: '' } : { name: path.slice(cut + 1), folder: path.slice(0, cut) };
}

/** A folder shortened to `max` characters: its first parts, "…", and as many last parts as fit. */
export function shortenFolderPath(folder: string, max: number): string {
  if (folder.length <= max) return folder;
  const sep = folder.includes('\\') ? '\\' : '/';
  const parts = folder.split(sep);
  let result = folder;
  if (parts.length >= 2) {
    const headCount = parts.length === 2 ? 1 : 2;
    const head = parts.slice(0, headCount).join(sep);
    const build = (tail: string[]) => `${head}${sep}…${sep}${tail.join(sep)}`;
    let tail = [parts[parts.length - 1]];
    for (let i = parts.length - 2; i >= headCount; i -= 1) {
      const wider = [parts[i], ...tail];
      if (build(wider).length > max) break;
      tail = wider;
    }
    result = build(tail);
  }
  return result.length > max ? `${result.slice(0, max - 1)}…` : result;
}

const FOCUS_DELAY_MS = 50;

export function SettingsPopup({ popup, onClose, t }: { popup: SettingsPopupRequest | null; onClose: () => void; t: TFunction }) {
  const focusRef = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (!popup) return;
    const timer = window.setTimeout(() => focusRef.current?.focus(), FOCUS_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [popup]);
  if (!popup) return null;

  const confirm = popup.type === 'confirm';
  const error = popup.type === 'error';
  const file = popup.filePath ? splitFilePath(popup.filePath) : null;
  return (
    <div className="settings-popup-overlay" onMouseDown={(e) => e.stopPropagation()}>
      <div
        className={`settings-popup${file ? ' settings-popup--file' : ''}`}
        role={confirm ? 'alertdialog' : 'dialog'}
        aria-modal="true"
        aria-label={popup.title}
      >
        <div className={`vk-popup-icon vk-popup-icon--${confirm ? 'confirm' : error ? 'error' : 'success'}`}>
          {confirm || error ? <InfoIcon size={26} /> : <CheckCircleIcon size={26} />}
        </div>
        <h3 className="vk-popup-title">{popup.title}</h3>
        {popup.message && <p className="settings-popup-message">{popup.message}</p>}
        {file && popup.filePath && (
          <div className="settings-file-card" title={popup.filePath}>
            <div className="settings-file-name">{file.name}</div>
            <div className="settings-file-folder">{shortenFolderPath(file.folder, 42)}</div>
          </div>
        )}
        <div className="vk-dialog-actions">
          {confirm ? (
            <>
              <button type="button" className="vk-btn vk-btn--outline" onClick={() => (popup.onCancel ?? onClose)()}>
                {popup.cancelText ?? t('btnCancel')}
              </button>
              <button type="button" ref={focusRef} className="vk-btn vk-btn--primary" onClick={() => (popup.onConfirm ?? onClose)()}>
                {popup.confirmText ?? t('btnOk')}
              </button>
            </>
          ) : (
            <>
              {popup.secondaryAction && (
                <button type="button" className="vk-btn vk-btn--outline" onClick={popup.secondaryAction.onClick}>
                  {popup.secondaryAction.label}
                </button>
              )}
              <button type="button" ref={focusRef} className="vk-btn vk-btn--primary" onClick={onClose}>
                {popup.confirmText ?? t('btnOk')}
              </button>
            </>
          )}
        </div>
      </div>
    </div>
  );
}
