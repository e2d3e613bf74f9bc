// Printer models with recommended settings. The list is replaced in place when a newer signed
// printers document is accepted, so every reader holds the same array.
import { compilePrinterPattern, type PrinterPattern } from './pattern';
import type { FeedMode, Paper } from './types';

export interface KnownPrinterModel {
  // The built-in models' own expressions, or a signed document's patterns (pattern.ts).
  match: PrinterPattern;
  feedMode: FeedMode;
  paper: Paper;
  verified: boolean;
}

export const knownPrinterModels: KnownPrinterModel[] = [
  { match: /epson\s*l3150/i, feedMode: 'centre', paper: 'a4', verified: true },
  { match: /epson\s*l1800/i, feedMode: 'side', paper: 'a4', verified: false },
  { match: /epson\s*l130\b/i, feedMode: 'side', paper: 'a4', verified: true },
  { match: /pantum/i, feedMode: 'front', paper: 'a4', verified: false },
  { match: /hp\s*smart\s*tank\s*5[0-9]{2}/i, feedMode: 'side', paper: 'cheque', verified: false },
  { match: /epson\s*l3[0-9]{3}/i, feedMode: 'centre', paper: 'a4', verified: false },
  { match: /canon.*\bg[0-9]{3,4}/i, feedMode: 'centre', paper: 'a4', verified: false },
];

export interface KnownPrinterModelSource {
  match: string | PrinterPattern;
  feedMode: FeedMode;
  paper: Paper;
  verified: boolean;
}

// Puts the entries of a newer document in place of the whole list, in the document's order; a
// pattern given as text that does not compile leaves its entry out.
export function replaceKnownPrinterModels(entries: readonly KnownPrinterModelSource[]): void {
  const compiled: KnownPrinterModel[] = [];
  for (const e of entries) {
    const match = typeof e.match === 'string' ? compilePrinterPattern(e.match) : e.match;
    if (match) compiled.push({ match, feedMode: e.feedMode, paper: e.paper, verified: e.verified });
  }
  knownPrinterModels.splice(0, knownPrinterModels.length, ...compiled);
}

// Queue names on this system carry "_" where the printer's own name has blanks.
export function matchKnownPrinter(printerName: string | null | undefined): KnownPrinterModel | null {
  if (!printerName) return null;
  const spaced = printerName.replace(/_/g, ' ');
  return knownPrinterModels.find((m) => m.match.test(spaced) || m.match.test(printerName)) ?? null;
}
