// PIN entry helpers; the words for the PIN codes live with the other codes in shell/errorWords.
import { errorTextOf } from '../shell/errorWords';

export { errorTextOf, pinErrorMessage } from '../shell/errorWords';

export const PIN_MAX_DIGITS = 8;

// Digits only, at most eight: whatever is typed or pasted.
export function pinDigits(text: string): string {
  return text.replace(/\D/g, '').slice(0, PIN_MAX_DIGITS);
}

export const isPinFormat = (pin: string) => /^\d{6,8}$/.test(pin);

export function isPinError(error: unknown): boolean {
  return /ERR_(PIN|OLD_PIN|RECOVERY)_/.test(errorTextOf(error));
}
