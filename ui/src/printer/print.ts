// Printing through a profile: silently to its printer, else through the print dialog. Prints run
// one after another, each with its print style in force from the start of the call until a short
// while after it ended, so one print can never show or remove another's style.
import { errorTextOf as errorText } from '../shell/errorWords';
import { invoke } from '../shell/invoke';
import { printing } from '../shell/native';
import { pageGeometry } from './geometry';
import { resolvePrinterName } from './profiles';
import type { PageGeometry, PrinterProfile, PrintRoute } from './types';

export interface PrintOptions {
  forceDialog?: boolean;
}

export interface PrintStyle {
  id: string;
  css: string;
  // How long the style stays after the print call ended.
  holdMs?: number;
}

// The text of a failed command (a string) or of a thrown error.
export { errorText };
const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

let queue: Promise<void> = Promise.resolve();

function enqueue<T>(job: () => Promise<T>, holdMs: number, cleanup: () => void = () => undefined): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    queue = queue.then(async () => {
      try {
        resolve(await job());
      } catch (e) {
        reject(e);
      }
      if (holdMs > 0) await delay(holdMs);
      cleanup();
    });
  });
}

/**
 * Nothing reached the printer: the dialog was cancelled or failed (after a failed silent print,
 * when there was one). `silentError` and `dialogError` are the shell's error texts; `printerName`
 * is the printer the silent print went to.
 */
export class PrintNotDone extends Error {
  constructor(
    readonly dialogError: string,
    readonly silentError: string | null = null,
    readonly printerName: string | null = null,
  ) {
    super(silentError ? `${silentError}; ${dialogError}` : dialogError);
    this.name = 'PrintNotDone';
  }
}

async function openPrintDialog(geometry: PageGeometry, silentError: string | null, printerName: string | null): Promise<void> {
  try {
    await printing.printDialog({ pageWidthMm: geometry.widthMm, pageHeightMm: geometry.heightMm });
  } catch (e) {
    const text = errorText(e);
    // The shell's own answers (cancelled, failed) mean nothing was printed.
    if (text.startsWith('ERR_PRINT')) throw new PrintNotDone(text, silentError, printerName);
    // A shell without its own dialog: the page's print still lets the user print.
    console.warn('Print dialog with page size unavailable:', e);
    window.print();
  }
}

async function printNow(profile: PrinterProfile | null | undefined, options: PrintOptions): Promise<PrintRoute> {
  const geometry = pageGeometry(profile);
  let silentError: string | null = null;
  let silentPrinter: string | null = null;
  if (profile && !options.forceDialog && !profile.alwaysDialog) {
    const printerName = await resolvePrinterName(profile);
    if (printerName) {
      try {
        await invoke('print_silent', {
          printerName,
          pageWidthMm: geometry.widthMm,
          pageHeightMm: geometry.heightMm,
          landscape: false,
        });
        return 'silent';
      } catch (e) {
        silentError = errorText(e);
        silentPrinter = printerName;
        const message = `Silent print to "${printerName}" failed (${silentError}); showing the print dialog instead.`;
        console.error(message);
        await invoke('log_system_error', { message }).catch(() => undefined);
      }
    }
  }
  await openPrintDialog(geometry, silentError, silentPrinter);
  return 'dialog';
}

// Callers that put their own print style into the page remove it at most this long after the
// print ended; the next print waits that long, so it never runs with their style still in force.
const CALLER_STYLE_HOLD_MS = 1000;

// For callers that put their print style into the page themselves. Rejects with PrintNotDone
// when nothing was printed.
export function printWithProfile(profile: PrinterProfile | null | undefined, options: PrintOptions = {}): Promise<PrintRoute> {
  return enqueue(() => printNow(profile, options), CALLER_STYLE_HOLD_MS);
}

// Puts the style into the head, prints, and removes the style `holdMs` (500) after the print call
// ended; the result arrives as soon as the print call ended.
export function printWithStyle(
  style: PrintStyle,
  profile: PrinterProfile | null | undefined,
  options: PrintOptions = {},
): Promise<PrintRoute> {
  let element: HTMLStyleElement | null = null;
  return enqueue(
    () => {
      document.getElementById(style.id)?.remove();
      element = document.createElement('style');
      element.id = style.id;
      element.textContent = style.css;
      document.head.appendChild(element);
      return printNow(profile, options);
    },
    style.holdMs ?? 500,
    () => element?.remove(),
  );
}
