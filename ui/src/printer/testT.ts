// The English texts with placeholders filled, for page tests that check wording.
import en from '../i18n/locales/en/printer';
import type { Translate } from './types';

export const tEn: Translate = (key, values = {}) =>
  (en[key] ?? key).replace(/{{\s*(\w+)\s*}}/g, (_m, name: string) => String(values[name] ?? ''));
