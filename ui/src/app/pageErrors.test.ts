import { describe, expect, it } from 'vitest';
import { errorEventText, rejectionText } from './usePageErrors';
import { invoke } from '../shell/invoke';

describe('page-wide error log texts', () => {
  it('names the script file and line of an uncaught error', () => {
    expect(errorEventText({ message: 'x is not defined', filename: 'vesk://localhost/assets/index.js', lineno: 87 })).toBe(
      'x is not defined (at vesk://localhost/assets/index.js:87)',
    );
  });

  it.each([
    [new Error('boom'), 'boom'],
    [{ message: 'from an object' }, 'from an object'],
    ['ERR_PRINTER_UNAVAILABLE', 'ERR_PRINTER_UNAVAILABLE'],
    [undefined, 'Unhandled Promise Rejection'],
    [null, 'Unhandled Promise Rejection'],
    ['', 'Unhandled Promise Rejection'],
  ])('a rejection with %j is logged as %j', (reason, text) => {
    expect(rejectionText(reason)).toBe(text);
  });

  it('publishes invoke on the window', () => {
    expect(window.invoke).toBe(invoke);
  });
});
