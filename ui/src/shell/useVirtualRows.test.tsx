import { describe, expect, it, vi } from 'vitest';
import { act, render, waitFor } from '@testing-library/react';
import { useRef } from 'react';
import { measureView, rowWindow, useVirtualRows, VirtualPadRow, type RowWindow } from './useVirtualRows';

describe('rowWindow', () => {
  it.each([
    // count, first, visible, height, overscan -> start, end, padTop, padBottom
    { at: 'the top', count: 1000, first: 0, visible: 20, h: 36, o: 15, want: [0, 35, 0, 965 * 36] },
    { at: 'the middle', count: 1000, first: 500, visible: 20, h: 36, o: 15, want: [485, 535, 485 * 36, 465 * 36] },
    { at: 'the very end', count: 1000, first: 980, visible: 21, h: 36, o: 15, want: [965, 1000, 965 * 36, 0] },
    { at: 'beyond the end', count: 200, first: 400, visible: 10, h: 30, o: 15, want: [185, 200, 185 * 30, 0] },
    { at: 'the first overscan', count: 300, first: 10, visible: 12, h: 24.5, o: 15, want: [0, 37, 0, 263 * 24.5] },
  ])('at $at', ({ count, first, visible, h, o, want }) => {
    const w = rowWindow(count, first, visible, h, o);
    expect([w.start, w.end, w.padTop, w.padBottom]).toEqual(want);
    // Spacers plus drawn rows always add up to the whole table.
    expect(w.padTop + (w.end - w.start) * h + w.padBottom).toBeCloseTo(count * h);
  });
});

describe('measureView', () => {
  it.each([
    { scrollTop: 0, header: 40, client: 360, h: 36, first: 0, visible: 11 },
    { scrollTop: 30, header: 40, client: 360, h: 36, first: 0, visible: 11 },
    { scrollTop: 40 + 36 * 10 + 35, header: 40, client: 361, h: 36, first: 10, visible: 12 },
    { scrollTop: 720, header: 0, client: 100, h: 24, first: 30, visible: 6 },
  ])('scrollTop $scrollTop below a $header px header', ({ scrollTop, header, client, h, first, visible }) => {
    expect(measureView(scrollTop, header, client, h)).toEqual({ first, visible });
  });
});

function Table({ count, onWindow }: { count: number; onWindow: (w: RowWindow) => void }) {
  const ref = useRef<HTMLDivElement>(null);
  const w = useVirtualRows(ref, count);
  onWindow(w);
  return (
    <div ref={ref}>
      <table>
        <tbody>
          {w.padTop > 0 && <VirtualPadRow height={w.padTop} cols={3} />}
          {Array.from({ length: w.end - w.start }, (_, i) => (
            <tr key={w.start + i} data-vrow="">
              <td>{w.start + i}</td>
            </tr>
          ))}
          {w.padBottom > 0 && <VirtualPadRow height={w.padBottom} cols={3} />}
        </tbody>
      </table>
    </div>
  );
}

describe('useVirtualRows', () => {
  // jsdom lays nothing out: give the container a 360 px viewport (10 rows of 36 px, plus one).
  const viewport = () => vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(360);

  it.each([
    [150, false, 150],
    [151, true, 11 + 15],
  ])('%i rows: windowing %s, %i rows drawn', (count, enabled, drawn) => {
    viewport();
    let last!: RowWindow;
    const { container } = render(<Table count={count} onWindow={(w) => (last = w)} />);
    expect(last.enabled).toBe(enabled);
    expect(container.querySelectorAll('tr[data-vrow]')).toHaveLength(drawn);
    expect(container.querySelectorAll('tr.vpad-row')).toHaveLength(enabled ? 1 : 0);
    if (enabled) expect(last.padBottom).toBe((count - drawn) * 36);
  });

  it('follows a scroll to the very end in the next frame', async () => {
    viewport();
    let last!: RowWindow;
    const { container } = render(<Table count={2000} onWindow={(w) => (last = w)} />);
    const box = container.firstElementChild as HTMLElement;
    act(() => {
      box.scrollTop = 2000 * 36 - 360;
      box.dispatchEvent(new Event('scroll'));
    });
    await waitFor(() => expect(last.end).toBe(2000));
    expect(last.padBottom).toBe(0);
    expect(last.start).toBe(1990 - 15);
    expect(last.padTop).toBe(1975 * 36);
    const pad = container.querySelector('tr.vpad-row')!;
    expect(pad).toHaveAttribute('aria-hidden', 'true');
    expect(pad.querySelector('td')).toHaveAttribute('colspan', '3');
  });
});
