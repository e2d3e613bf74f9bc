import { describe, expect, it } from 'vitest';
import { translatorFor } from '../i18n';
import { isPinError, pinDigits, pinErrorMessage } from './pinErrors';

const t = translatorFor('en');

describe('pinErrorMessage', () => {
  it.each([
    ['ERR_PIN_LOCKED:61', 'Too many wrong attempts. Master PIN is locked. Try again in 2 min.'],
    ['ERR_PIN_LOCKED:300', 'Too many wrong attempts. Master PIN is locked. Try again in 5 min.'],
    ['ERR_PIN_LOCKED:1', 'Too many wrong attempts. Master PIN is locked. Try again in 1 min.'],
    ['ERR_PIN_REQUIRED', 'Please enter the Master PIN to confirm deletion.'],
    ['ERR_PIN_NOT_SET then ERR_PIN_INVALID', 'Invalid Master PIN! Please check and try again.'],
    ['ERR_OLD_PIN_REQUIRED', 'Please enter your current Master PIN.'],
    ['ERR_RECOVERY_EXPIRED', 'The recovery request has expired (24 hours). Please generate a new code.'],
    ['ERR_RECOVERY_INVALID', 'Invalid Recovery Response Code. Please check it and try again.'],
  ])('%s', (code, message) => {
    expect(pinErrorMessage(code, t)).toBe(message);
  });

  it('reads an Error by its message and knows nothing of other texts', () => {
    expect(pinErrorMessage(new Error('ERR_PIN_FORMAT'), t)).toBe('The new Master PIN must be 6 to 8 digits.');
    expect(pinErrorMessage('ERR_PIN_LOCKED:', t)).toBeUndefined();
    expect(pinErrorMessage('database is locked', t)).toBeUndefined();
    expect(pinErrorMessage(null, t)).toBeUndefined();
  });

  it('isPinError spots the PIN, old-PIN and recovery codes only', () => {
    expect(['ERR_PIN_INVALID', 'x ERR_OLD_PIN_REQUIRED', new Error('ERR_RECOVERY_NO_REQUEST')].map(isPinError)).toEqual([true, true, true]);
    expect(['ERR_CHEQUE_NOT_FOUND', 'ERR_PINX', 'PIN state unavailable', undefined].map(isPinError)).toEqual([false, false, false, false]);
  });
});

describe('pinDigits', () => {
  it.each([
    ['12ab34 5678', '12345678'],
    ['123456789', '12345678'],
    ['١٢٣', ''],
    ['', ''],
  ])('%j -> %j', (typed, kept) => expect(pinDigits(typed)).toBe(kept));
});
