// A stand-in for text measurement where nothing is laid out: 0.55 em per character of a CSS
// font given in points ("400 13pt Inter, ...").
export function approximateTextWidth(text: string, font: string): number {
  const size = Number(/([\d.]+)pt/.exec(font)?.[1] ?? 16 * 0.75);
  return [...text].length * size * (96 / 72) * 0.55;
}
