// Printer-name patterns. A signed printers document's patterns run against every printer name,
// so they are matched by a linear-time engine (RE2): no pattern can make a name slow to match.
import { RE2JS } from 're2js';

export interface PrinterPattern {
  readonly source: string;
  test(name: string): boolean;
}

// Blanks that ECMAScript's \s knows and RE2's does not: turned into plain blanks first, so that
// \s and \S match where they did under the page's own engine.
const OTHER_BLANKS = /[\v\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]/g;

// Escapes that mean one thing to both engines. ECMAScript reads any other escaped letter as the
// letter itself, where RE2 gives several a meaning of their own ("\\z", "\\pL", "\\Q").
const SHARED_ESCAPE = /^\\(?:[dDwWsSbBtnvfr0]|x[0-9a-fA-F]{2}|u[0-9a-fA-F]{4}|c[a-zA-Z])/;

function escapesMeanTheSame(source: string): boolean {
  for (let i = source.indexOf('\\'); i >= 0 && i < source.length; i = source.indexOf('\\', i)) {
    const next = source[i + 1] ?? '';
    if (/[a-zA-Z]/.test(next) && !SHARED_ESCAPE.test(source.slice(i, i + 6))) return false;
    i += 2;
  }
  return true;
}

// Case-insensitive. Null for a text that is no ECMAScript pattern, one whose escapes RE2 would
// read otherwise, or one that needs what only a backtracking engine does (back-references,
// lookahead).
export function compilePrinterPattern(source: string): PrinterPattern | null {
  if (!escapesMeanTheSame(source)) return null;
  try {
    // Compiling runs nothing; it only holds the pattern to ECMAScript syntax.
    new RegExp(source, 'i');
    const re = RE2JS.compile(RE2JS.translateRegExp(source), RE2JS.CASE_INSENSITIVE);
    return { source, test: (name) => re.test(name.replace(OTHER_BLANKS, ' ')) };
  } catch {
    return null;
  }
}
