// A stand-in for text measurement where nothing is laid out: 0.55 em per character of a CSS
// font given in points ("400 13pt Inter, ...").
export function approximateTextWidth(text: string, font: string): number {
  const size = Number(/([\d.]+)pt/.exec(font)?.[1] ?? 16 * 0.75);
  return [...text].length * size * (96 / 72) * 0.55;
}

// Glyph reach of the same stand-in font: capitals and tall letters 0.73 em above the baseline,
// otherwise the x-height; descending letters 0.21 em below it.
export function approximateTextExtent(text: string, font: string) {
  const px = Number(/([\d.]+)pt/.exec(font)?.[1] ?? 12) / 0.75;
  const tall = /[A-Z0-9bdfhiklt()[\]{}/|'"]/.test(text);
  const low = /[gjpqy()[\]{},;|]/.test(text);
  return { fontAscent: 0.97 * px, fontDescent: 0.24 * px, ascent: (tall ? 0.73 : text.trim() ? 0.53 : 0) * px, descent: low ? 0.21 * px : 0 };
}
