import { describe, expect, it } from 'vitest';
import { pageGeometry, pageTransform } from './geometry';
import type { FeedMode, Paper, PrinterProfile } from './types';

const profile = (feedMode: string, paper: string, calibration?: Partial<PrinterProfile['calibration']>) =>
  ({ id: 'p1', name: '', printerName: '', feedMode, paper, alwaysDialog: false, migrated: false, calibration }) as PrinterProfile;

// Applies a CSS transform list of translate(mm)/rotate(deg)/scale to a point, right to left as CSS does.
function mapPoint(transform: string, x: number, y: number): [number, number] {
  const ops = [...transform.matchAll(/(\w+)\(([^)]*)\)/g)].map((m) => [m[1], m[2].split(',').map((a) => parseFloat(a))] as const);
  let p: [number, number] = [x, y];
  for (const [op, a] of ops.reverse()) {
    if (op === 'translate') p = [p[0] + a[0], p[1] + a[1]];
    else if (op === 'scale') p = [p[0] * a[0], p[1] * a[1]];
    else if (op === 'rotate') {
      const r = (a[0] * Math.PI) / 180;
      p = [p[0] * Math.cos(r) - p[1] * Math.sin(r), p[0] * Math.sin(r) + p[1] * Math.cos(r)];
    }
  }
  return [Math.round(p[0] * 1000) / 1000 + 0, Math.round(p[1] * 1000) / 1000 + 0];
}

// paper, feed, css, width, height, transform, covered area [x0, x1, y0, y1], date edge (the cheque's x = 178 side)
const rows: [Paper, FeedMode, string, number, number, string, [number, number, number, number], { x?: number; y?: number }][] = [
  ['cheque-legacy', 'front', '178mm 90mm landscape', 178, 90, 'translate(0mm, 0mm)', [0, 178, 0, 90], { x: 178 }],
  ['cheque', 'centre', '90mm 178mm', 90, 178, 'translate(0mm, 178mm) rotate(-90deg)', [0, 90, 0, 178], { y: 0 }],
  ['cheque', 'side', '90mm 178mm', 90, 178, 'translate(0mm, 178mm) rotate(-90deg)', [0, 90, 0, 178], { y: 0 }],
  ['cheque', 'front', '90mm 178mm', 90, 178, 'translate(90mm, 0mm) rotate(90deg)', [0, 90, 0, 178], { y: 178 }],
  ['a4', 'centre', 'A4 portrait', 210, 297, 'translate(60mm, 178mm) rotate(-90deg)', [60, 150, 0, 178], { y: 0 }],
  ['a4', 'side', 'A4 portrait', 210, 297, 'translate(0mm, 178mm) rotate(-90deg)', [0, 90, 0, 178], { y: 0 }],
  ['a4', 'front', 'A4 portrait', 210, 297, 'translate(150mm, 0mm) rotate(90deg)', [60, 150, 0, 178], { y: 178 }],
  ['a4', 'dot', 'A4 portrait', 210, 297, 'translate(16mm, 0mm) rotate(0deg)', [16, 194, 0, 90], { x: 194 }],
];

describe('pageGeometry', () => {
  it.each(rows)('%s paper, %s feed', (paper, feed, css, widthMm, heightMm, transform, area, dateEdge) => {
    const g = pageGeometry(profile(feed, paper));
    expect(g).toEqual({ css, widthMm, heightMm, transform });

    // The cheque's corners land on the covered area, inside the page.
    const corners = [[0, 0], [178, 0], [0, 90], [178, 90]].map(([x, y]) => mapPoint(g.transform, x, y));
    const xs = corners.map((c) => c[0]);
    const ys = corners.map((c) => c[1]);
    expect([Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)]).toEqual(area);
    expect(Math.max(...xs)).toBeLessThanOrEqual(widthMm);
    expect(Math.max(...ys)).toBeLessThanOrEqual(heightMm);

    // Both ends of the date edge lie on the named page line.
    for (const end of [mapPoint(g.transform, 178, 0), mapPoint(g.transform, 178, 90)]) {
      if (dateEdge.x !== undefined) expect(end[0]).toBe(dateEdge.x);
      if (dateEdge.y !== undefined) expect(end[1]).toBe(dateEdge.y);
    }
  });

  it.each([
    ['cheque paper with the dot feed prints on A4', profile('dot', 'cheque'), 'A4 portrait', 'translate(16mm, 0mm) rotate(0deg)'],
    ['unknown feed and paper count as centre on A4', profile('rear', 'letter'), 'A4 portrait', 'translate(60mm, 178mm) rotate(-90deg)'],
    ['no profile counts as centre on A4', null, 'A4 portrait', 'translate(60mm, 178mm) rotate(-90deg)'],
  ])('%s', (_label, p, css, transform) => {
    const g = pageGeometry(p);
    expect([g.css, g.widthMm, g.heightMm, g.transform]).toEqual([css, 210, 297, transform]);
  });
});

describe('pageTransform', () => {
  const base = 'translate(60mm, 178mm) rotate(-90deg)';
  it.each([
    ['identity adds nothing', {}, undefined, base],
    ['offset only', { offsetX: 1.5 }, undefined, `${base} translate(1.5mm, 0mm) scale(1, 1)`],
    ['normalised numbers in shortest form', { offsetX: -0.25, offsetY: 20, scaleX: 0.99284 }, undefined,
      `${base} translate(-0.25mm, 15mm) scale(0.9928, 1)`],
    ['a given calibration wins over the stored one', { offsetX: 3 }, { offsetX: 0, offsetY: -1, scaleX: 1, scaleY: 1 },
      `${base} translate(0mm, -1mm) scale(1, 1)`],
  ])('%s', (_label, stored, given, expected) => {
    expect(pageTransform(profile('centre', 'a4', stored), given)).toBe(expected);
  });

  it('moves a point of the cheque in its own axes, after the turn', () => {
    // +1.5 mm along the cheque (to the right) on a centre-fed A4 page is 1.5 mm up the page.
    const t = pageTransform(profile('centre', 'a4', { offsetX: 1.5, offsetY: -1 }));
    expect(mapPoint(t, 20, 20)).toEqual([60 + 20 - 1, 178 - 20 - 1.5]);
  });
});
