// Stands in for the PDF library's optional HTML and SVG renderers, which the program does not
// ship: any use of them fails with this text.
export const NOT_BUNDLED = 'Not available in Vesk: jsPDF html()/SVG support is not bundled.';

export default function notBundled(): never {
  throw new Error(NOT_BUNDLED);
}
