// The back end's PIN error codes as messages, shared by every dialog that asks for the PIN.
import { translateText, type TFunction } from '../i18n';

export const PIN_MAX_DIGITS = 8;

// Digits only, at most eight: whatever is typed or pasted.
export function pinDigits(text: string): string {
  return text.replace(/\D/g, '').slice(0, PIN_MAX_DIGITS);
}

export const isPinFormat = (pin: string) => /^\d{6,8}$/.test(pin);

// An error's text: its message when it has one, else the error itself ("" for none).
export function errorTextOf(error: unknown): string {
  if (error === null || error === undefined) return '';
  if (typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') return (error as { message: string }).message;
  return String(error);
}

// Checked in this order; the first code found in the text decides.
const CODES: [code: string, key: string][] = [
  ['ERR_PIN_REQUIRED', 'enterMasterPinError'],
  ['ERR_PIN_INVALID', 'invalidPinError'],
  ['ERR_PIN_NOT_SET', 'pinNotSetError'],
  ['ERR_PIN_FORMAT', 'pinFormatError'],
  ['ERR_OLD_PIN_REQUIRED', 'pinOldRequiredError'],
  ['ERR_RECOVERY_NOT_CONFIGURED', 'recoveryNotConfiguredError'],
  ['ERR_RECOVERY_NO_REQUEST', 'recoveryNoRequestError'],
  ['ERR_RECOVERY_EXPIRED', 'recoveryExpiredError'],
  ['ERR_RECOVERY_INVALID', 'recoveryInvalidError'],
];

export function pinErrorMessage(error: unknown, t: TFunction = translateText): string | undefined {
  const text = errorTextOf(error);
  const locked = /ERR_PIN_LOCKED:(\d+)/.exec(text);
  if (locked) return t('pinLockedError', { minutes: Math.max(1, Math.ceil(Number(locked[1]) / 60)) });
  const hit = CODES.find(([code]) => text.includes(code));
  return hit ? t(hit[1]) : undefined;
}

export function isPinError(error: unknown): boolean {
  return /ERR_(PIN|OLD_PIN|RECOVERY)_/.test(errorTextOf(error));
}
