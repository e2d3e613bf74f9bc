import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { languages, translatorFor } from '../i18n';
import { errorWords } from './errorWords';

const backEnd = resolve(__dirname, '../../../src');

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? sourceFiles(path) : /\.(cpp|h)$/.test(name) ? [path] : [];
  });
}

// Every answer the back end can give with a code, as it gives it: a code that is followed by a
// detail or a count gets one.
function backEndAnswers(): string[] {
  const answers = new Set<string>();
  for (const file of sourceFiles(backEnd)) {
    for (const m of readFileSync(file, 'utf8').matchAll(/"(ERR_[A-Z0-9_]+)(:?)( ?)/g)) {
      answers.add(m[2] ? (m[3] ? `${m[1]}: some detail` : `${m[1]}:120`) : m[1]);
    }
  }
  return [...answers].sort();
}

describe('errorWords', () => {
  const answers = backEndAnswers();

  it('finds the back end codes', () => {
    expect(answers.length).toBeGreaterThan(15);
    expect(answers).toContain('ERR_PRINTER_UNAVAILABLE');
    expect(answers).toContain('ERR_PIN_LOCKED:120');
  });

  it.each(languages)('gives words for every back end code in %s', (lang) => {
    const t = translatorFor(lang);
    const unexpected = t('errUnexpected');
    const english = translatorFor('en');
    for (const answer of answers) {
      for (const error of [answer, new Error(answer)]) {
        const words = errorWords(error, t, { printer: 'Front Desk' });
        expect(words, answer).not.toMatch(/ERR_|{{/);
        expect(words, answer).not.toBe(unexpected);
        expect(words.trim().length, answer).toBeGreaterThan(10);
        if (lang !== 'en') expect(words, `${lang}: ${answer}`).not.toBe(errorWords(error, english, { printer: 'Front Desk' }));
      }
    }
  });

  it.each([
    ['ERR_PRINTER_UNAVAILABLE', 'The printer "Front Desk" is not available. It may have been removed from this computer, or it is switched off or offline.'],
    ['ERR_PRINT_FAILED: Printer stopped', 'The printer "Front Desk" could not print it. Please check that it is switched on, has paper and shows no error.'],
    ['ERR_PRINT_TIMEOUT', 'The printer "Front Desk" did not answer within 2 minutes.'],
    ['ERR_PRINTER_NOT_FOUND', 'The printer "Front Desk" is not installed on this computer.'],
    ['ERR_PRINT_CANCELLED', 'The print dialog was cancelled.'],
    ['ERR_PRINTER_PREFS: no such file', 'Could not open the printer preferences. Please check that the printer is installed.'],
    ['ERR_PRE_RESTORE_BACKUP: disk full', 'Could not create the safety backup before restoring. Nothing was changed.'],
    ['ERR_PIN_LOCKED:61', 'Too many wrong attempts. Master PIN is locked. Try again in 2 min.'],
  ])('%s in English', (answer, words) => {
    expect(errorWords(answer, translatorFor('en'), { printer: 'Front Desk' })).toBe(words);
  });

  it.each(languages)('names the printer in %s, and says "the printer" without one', (lang) => {
    const t = translatorFor(lang);
    for (const code of ['ERR_PRINTER_UNAVAILABLE', 'ERR_PRINT_FAILED: x', 'ERR_PRINT_TIMEOUT', 'ERR_PRINTER_NOT_FOUND']) {
      expect(errorWords(code, t, { printer: 'Front Desk' }), code).toContain('"Front Desk"');
      for (const none of [undefined, null, '  ']) expect(errorWords(code, t, { printer: none }), code).not.toContain('"');
    }
  });

  it('keeps texts without a code and hides codes it does not know', () => {
    const t = translatorFor('en');
    expect(errorWords('database is locked', t)).toBe('database is locked');
    expect(errorWords(new Error('UNIQUE constraint failed: cheques.id'), t)).toBe('UNIQUE constraint failed: cheques.id');
    expect(errorWords('ERR_PRINT_WEBVIEW2_TOO_OLD (Environment6)', t)).toBe(t('errUnexpected'));
    expect(errorWords('ERR_PIN_LOCKED:', t)).toBe(t('errUnexpected'));
    expect(errorWords(undefined, t)).toBe('');
  });
});
