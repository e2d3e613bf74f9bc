// Uncaught script errors and unhandled rejections go to the error log.
import { useEffect } from 'react';
import { invoke } from '../shell/invoke';

export function errorEventText(e: Pick<ErrorEvent, 'message' | 'filename' | 'lineno'>): string {
  return `${e.message} (at ${e.filename}:${e.lineno})`;
}

export function rejectionText(reason: unknown): string {
  if (reason instanceof Error && reason.message) return reason.message;
  if (reason && typeof reason === 'object' && typeof (reason as { message?: unknown }).message === 'string' && (reason as { message: string }).message)
    return (reason as { message: string }).message;
  if (reason !== undefined && reason !== null && String(reason)) return String(reason);
  return 'Unhandled Promise Rejection';
}

const log = (message: string) => {
  try {
    invoke('log_system_error', { message }).catch(() => undefined);
  } catch {
    // the log itself failing changes nothing
  }
};

export function usePageErrors() {
  useEffect(() => {
    const onError = (e: ErrorEvent) => log(errorEventText(e));
    const onRejection = (e: PromiseRejectionEvent) => log(rejectionText(e.reason));
    window.addEventListener('error', onError);
    window.addEventListener('unhandledrejection', onRejection);
    return () => {
      window.removeEventListener('error', onError);
      window.removeEventListener('unhandledrejection', onRejection);
    };
  }, []);
}
