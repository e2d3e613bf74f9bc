// The self-update: the check (silent from the timers, loud from the button and the tray), the
// offer, and the download and installation with its progress.
import { useCallback, useRef, useState } from 'react';
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { invoke } from '../shell/invoke';
import { notification, processControl, updater, type DownloadEvent, type UpdateInfo } from '../shell/native';
import { maker, PAGE_VERSION } from './maker';
import { classifyUpdateError, downloadPercent, updateErrorMessageKey, updaterLogLine, type UpdateStage } from './updates';

export interface UpdateDeps {
  t: TFunction;
  showPopup: (p: PopupRequest) => void;
  closePopup: () => void;
  currentPopup: () => PopupRequest | null;
}

export function useUpdates(deps: UpdateDeps) {
  const latest = useRef(deps);
  latest.current = deps;
  const [updateAvailable, setUpdateAvailable] = useState(false);
  const [percent, setPercentState] = useState<number | null>(null);
  const [appVersion, setAppVersion] = useState(PAGE_VERSION);
  const currentVersion = useRef(PAGE_VERSION);
  const installing = useRef(false);
  const progressPopup = useRef<PopupRequest | null>(null);

  const logUpdaterError = (stage: UpdateStage, cls: string, error: unknown, newVersion?: string) => {
    invoke('log_system_error', { message: updaterLogLine(stage, cls, error, currentVersion.current, newVersion) }).catch(() => undefined);
  };

  const errorMessage = (cls: string) => latest.current.t(updateErrorMessageKey(cls), { phone: maker.supportPhone });

  const installUpdate = useCallback(async (update: UpdateInfo) => {
    if (installing.current) return;
    installing.current = true;
    const { t, showPopup } = latest.current;
    let total = 0;
    let received = 0;
    let shown: number | null = 0;
    const progress = (value: number | null) => {
      shown = value;
      setPercentState(value);
      const d = latest.current;
      if (progressPopup.current && d.currentPopup() === progressPopup.current) {
        const next: PopupRequest = {
          ...progressPopup.current,
          message: d.t('updateDownloadingMsg', { percent: value === null ? '' : `${value}%` }),
        };
        progressPopup.current = next;
        d.showPopup(next);
      }
    };
    setPercentState(0);
    progressPopup.current = { type: 'info', title: t('updateDownloadingTitle'), message: t('updateDownloadingMsg', { percent: '0%' }) };
    showPopup(progressPopup.current);
    try {
      await updater.downloadAndInstall((e: DownloadEvent) => {
        if (e.event === 'Started') total = e.data.contentLength ?? 0;
        else if (e.event === 'Progress') {
          received += e.data.chunkLength;
          const pct = downloadPercent(received, total);
          if (pct !== shown) progress(pct);
        } else if (e.event === 'Finished' && shown !== 100) progress(100);
      });
      await processControl.relaunch();
    } catch (error) {
      console.error('Signed update failed:', error);
      const cls = classifyUpdateError(error, 'install');
      logUpdaterError('install', cls, error, update.version);
      installing.current = false;
      progressPopup.current = null;
      setPercentState(null);
      latest.current.showPopup({ type: 'error', title: latest.current.t('updateFailedTitle'), message: errorMessage(cls) });
    }
  }, []);

  const checkForUpdates = useCallback(async (silent: boolean) => {
    if (installing.current) return;
    try {
      const version = await invoke('get_app_version', {});
      currentVersion.current = typeof version === 'string' && version ? version : PAGE_VERSION;
    } catch {
      currentVersion.current = PAGE_VERSION;
    }
    setAppVersion(currentVersion.current);
    try {
      const update = await updater.check();
      const { t, showPopup, closePopup } = latest.current;
      if (update) {
        setUpdateAvailable(true);
        const date = update.pubDate ? update.pubDate.slice(0, 10) : 'N/A';
        const notes = (update.notes ?? '').trim() || t('updateDefaultNotes');
        notification
          .send({ title: t('updateNotifTitle'), body: t('updateNotifBody', { version: update.version }) })
          .catch(() => undefined);
        showPopup({
          type: 'confirm',
          title: t('updateAvailableTitle', { version: update.version }),
          message: t('updateAvailableMsg', { current: currentVersion.current, date, notes }),
          confirmText: t('btnUpdateNow'),
          cancelText: t('btnLater'),
          onConfirm: () => void installUpdate(update),
          onCancel: closePopup,
        });
      } else {
        setUpdateAvailable(false);
        if (!silent) showPopup({ type: 'info', title: t('updateTitle'), message: t('updateLatestMsg', { version: currentVersion.current }) });
      }
    } catch (error) {
      console.error('Update check error:', error);
      const cls = classifyUpdateError(error, 'check');
      if (!silent || cls === 'verify') logUpdaterError('check', cls, error);
      if (!silent) latest.current.showPopup({ type: 'error', title: latest.current.t('updateCheckFailedTitle'), message: errorMessage(cls) });
    }
  }, [installUpdate]);

  return { updateAvailable, percent, appVersion, setAppVersion, checkForUpdates, installUpdate };
}
