// How the texts of a cheque are prepared for the leaf: the font stack, the amount in words
// (title case, size and line breaks by character counts) and the date digits.

const fallbackFonts = "'Noto Sans Sinhala', 'Noto Sans Tamil'";

/** Font stack by the layout's `chequeFont`. */
export const chequeFontStacks: Record<string, string> = {
  Inter: `Inter, ${fallbackFonts}, Arial, sans-serif`,
  Arial: `Arial, ${fallbackFonts}, sans-serif`,
  'Times New Roman': `'Times New Roman', ${fallbackFonts}, serif`,
  'Courier New': `'Courier New', ${fallbackFonts}, monospace`,
};

/** The CSS font stack for a layout's font name; an unknown family is quoted and given the Inter fall-backs. */
export function chequeFontStack(chequeFont: unknown): string {
  const name = typeof chequeFont === 'string' ? chequeFont.replace(/["']/g, '').trim() : '';
  if (name === '') return chequeFontStacks.Inter;
  if (Object.prototype.hasOwnProperty.call(chequeFontStacks, name)) return chequeFontStacks[name];
  return `'${name}', ${fallbackFonts}, Arial, sans-serif`;
}

/** A number of a stored layout (also one kept as digits in text), or the fallback when absent or unreadable. */
export function layoutNumber(value: unknown, fallback: number): number {
  if (typeof value === 'number' && Number.isFinite(value)) return value;
  if (typeof value === 'string' && value.trim() !== '' && Number.isFinite(Number(value))) return Number(value);
  return fallback;
}

/** A size in points from a layout field: 13 when absent, 0 or not a number. */
export function pointSize(value: unknown): number {
  return layoutNumber(value, 13) || 13;
}

/** The words as the leaf shows them: "only" dropped, " Only." added back, every word capitalised. */
export function chequeWordsText(words: string | undefined | null): string {
  const core = (words ?? '').replace(/ only$/i, '').trim();
  return titleCaseWords(core === '' ? '' : `${core} Only.`);
}

export function titleCaseWords(text: string): string {
  return text
    .toLowerCase()
    .split(' ')
    .map((piece) => piece.charAt(0).toUpperCase() + piece.slice(1))
    .join(' ');
}

/** Words size (points below the base size) and characters per line, by the length of the words text. */
export function wordsSizing(length: number): { reduction: number; budget: number } {
  if (length > 115) return { reduction: 4, budget: 52 };
  if (length > 90) return { reduction: 2.5, budget: 46 };
  if (length > 70) return { reduction: 1.5, budget: 40 };
  if (length > 52) return { reduction: 0.5, budget: 35 };
  return { reduction: 0, budget: 35 };
}

/** Breaks the words over three lines by character count; the third line takes whatever is left. */
export function splitWordsIntoLines(text: string, budget: number): [string, string, string] {
  const lines: [string, string, string] = ['', '', ''];
  let current = 0;
  for (const word of text.split(' ')) {
    const joined = `${lines[current]} ${word}`.trim();
    if (joined.length <= budget || current === 2) {
      lines[current] = joined;
    } else {
      current += 1;
      lines[current] = word;
    }
  }
  return lines;
}

/**
 * The date boxes: the day's, month's and year's digits, one per box (DDMMYYYY). With `printed20`
 * the fifth and sixth boxes stay empty (the leaf has "20" printed there). No boxes without a full date.
 */
export function dateBoxes(date: string | undefined | null, printed20: boolean): string[] {
  const [year, month, day] = (date ?? '').split('-');
  if (!year || !month || !day) return [];
  const digits = [...`${day}${month}${year}`];
  if (printed20) {
    for (const index of [4, 5]) if (index < digits.length) digits[index] = '';
  }
  return digits;
}
