// The back end's error codes as words the clerk reads, in the interface language. The codes
// themselves go only to the console and the error log; no code is ever shown.
import { translateText, type TFunction } from '../i18n';

// An error's text: its message when it has one, else the error itself ("" for none).
export function errorTextOf(error: unknown): string {
  if (error === null || error === undefined) return '';
  if (typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') return (error as { message: string }).message;
  return String(error);
}

interface CodeWords {
  code: string;
  key: string;
  // The text that names the printer, used when the caller knows which one it was.
  namedKey?: string;
}

// The PIN answers, in the order the PIN dialogs check them; the first code found decides.
const PIN_CODES: readonly CodeWords[] = [
  { code: 'ERR_PIN_REQUIRED', key: 'enterMasterPinError' },
  { code: 'ERR_PIN_INVALID', key: 'invalidPinError' },
  { code: 'ERR_PIN_NOT_SET', key: 'pinNotSetError' },
  { code: 'ERR_PIN_FORMAT', key: 'pinFormatError' },
  { code: 'ERR_OLD_PIN_REQUIRED', key: 'pinOldRequiredError' },
  { code: 'ERR_RECOVERY_NOT_CONFIGURED', key: 'recoveryNotConfiguredError' },
  { code: 'ERR_RECOVERY_NO_REQUEST', key: 'recoveryNoRequestError' },
  { code: 'ERR_RECOVERY_EXPIRED', key: 'recoveryExpiredError' },
  { code: 'ERR_RECOVERY_INVALID', key: 'recoveryInvalidError' },
];

const OTHER_CODES: readonly CodeWords[] = [
  { code: 'ERR_PRINTER_UNAVAILABLE', key: 'errPrinterUnavailable', namedKey: 'errPrinterUnavailableNamed' },
  { code: 'ERR_PRINTER_NOT_FOUND', key: 'errPrinterNotFound', namedKey: 'errPrinterNotFoundNamed' },
  { code: 'ERR_PRINTER_PREFS', key: 'printerPrefsError' },
  { code: 'ERR_PRINT_CANCELLED', key: 'errPrintCancelled' },
  { code: 'ERR_PRINT_TIMEOUT', key: 'errPrintTimeout', namedKey: 'errPrintTimeoutNamed' },
  { code: 'ERR_PRINT_BAD_PAGE_SIZE', key: 'errPrintBadPageSize' },
  { code: 'ERR_PRINT_FAILED', key: 'errPrintFailed', namedKey: 'errPrintFailedNamed' },
  { code: 'ERR_DELETE_WINDOW_EXPIRED', key: 'deleteExpiredError' },
  { code: 'ERR_CHEQUE_NOT_FOUND', key: 'chequeNotFoundError' },
  { code: 'ERR_PRE_RESTORE_BACKUP', key: 'preRestoreBackupError' },
  { code: 'ERR_SETTING_NOT_ALLOWED', key: 'errSettingNotAllowed' },
  { code: 'ERR_UPDATE_NOT_INSTALLABLE', key: 'updateNotInstallableMsg' },
];

const LOCKED = /ERR_PIN_LOCKED:(\d+)/;
const ANY_CODE = /ERR_[A-Z0-9_]+/;

export interface ErrorContext {
  // The printer the failed call went to, when there was one.
  printer?: string | null;
}

function wordsFrom(table: readonly CodeWords[], text: string, t: TFunction, context: ErrorContext): string | undefined {
  const hit = table.find(({ code }) => text.includes(code));
  if (!hit) return undefined;
  const printer = context.printer?.trim();
  return hit.namedKey && printer ? t(hit.namedKey, { printer }) : t(hit.key);
}

// The words for a PIN answer, or nothing when the error holds no PIN code.
export function pinErrorMessage(error: unknown, t: TFunction = translateText): string | undefined {
  const text = errorTextOf(error);
  const locked = LOCKED.exec(text);
  if (locked) return t('pinLockedError', { minutes: Math.max(1, Math.ceil(Number(locked[1]) / 60)) });
  return wordsFrom(PIN_CODES, text, t, {});
}

/**
 * What the clerk reads for a failure: the words for the back end's code it holds, words for
 * "something unexpected" for a code this page does not know, and any other text (a database
 * message, a file system's) as it is.
 */
export function errorWords(error: unknown, t: TFunction = translateText, context: ErrorContext = {}): string {
  const text = errorTextOf(error);
  const words = pinErrorMessage(text, t) ?? wordsFrom(OTHER_CODES, text, t, context);
  if (words !== undefined) return words;
  return ANY_CODE.test(text) ? t('errUnexpected') : text;
}
