// The PDF library, loaded on first use, and what every document shares.
import type { jsPDF } from 'jspdf';
import { printing } from '../../shell/native';
import type { PdfFile } from './requests';

export type PdfDoc = jsPDF;

export async function newA4(): Promise<jsPDF> {
  const { jsPDF } = await import('jspdf');
  // Compressed streams: a register of thousands of cheques stays a few MiB instead of tens.
  // Positions to a thousandth of a point: the library's default sixteen places only make the
  // pages' streams longer to write and to pack.
  return new jsPDF({ orientation: 'portrait', unit: 'mm', format: 'a4', compress: true, floatPrecision: 3 });
}

// A built document's bytes.
export interface PdfOutput {
  output(type: 'arraybuffer'): ArrayBuffer;
}

export const pdfBytes = (doc: PdfOutput) => new Uint8Array(doc.output('arraybuffer'));

export const PRINT_FRAME_GONE = 'PDF_PRINT_FRAME_GONE';

let current: object | null = null;

// Prints through the system print dialog; answers once the job is handed over. A print that a
// newer one replaced before it reached the printer fails with PDF_PRINT_FRAME_GONE.
export async function printPdfInFrame(file: PdfFile): Promise<void> {
  const token = {};
  current = token;
  await new Promise((r) => setTimeout(r, 0));
  if (current !== token) throw new Error(PRINT_FRAME_GONE);
  await printing.printPdf(file.base64);
}
