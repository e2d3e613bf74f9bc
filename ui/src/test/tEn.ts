// The English texts with placeholders filled, for page tests that check wording.
import { tablesByLanguage } from '../i18n';
import type { Translate } from '../printer/types';

const en = tablesByLanguage().en;

export const tEn: Translate = (key, values = {}) =>
  (en[key] ?? key).replace(/{{\s*(\w+)\s*}}/g, (_m, name: string) => String(values[name] ?? ''));
