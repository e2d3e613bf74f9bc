// Windowing of long tables inside a scrolling container: only the rows in view plus an
// overscan on each side are drawn, the rest is replaced by two spacer rows.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { ReactNode, RefObject } from 'react';

export interface RowWindow {
  enabled: boolean;
  // Half-open range of rows to draw.
  start: number;
  end: number;
  // Heights in pixels of the spacer rows above and below.
  padTop: number;
  padBottom: number;
}

export interface VirtualRowsOptions {
  threshold?: number;
  overscan?: number;
  // Pixels per row until the drawn rows have been measured.
  estimate?: number;
}

const INITIAL_VISIBLE = 40;
const CALIBRATION_TOLERANCE = 0.25;

// The window for a container whose first visible row is `first`, showing `visible` rows.
export function rowWindow(count: number, first: number, visible: number, rowHeight: number, overscan: number): RowWindow {
  const start = Math.max(0, Math.min(first, count) - overscan);
  const end = Math.min(count, first + visible + overscan);
  return { enabled: true, start, end, padTop: start * rowHeight, padBottom: (count - end) * rowHeight };
}

// First row and visible count from the container's scroll position, below its table header.
export function measureView(scrollTop: number, headerHeight: number, clientHeight: number, rowHeight: number) {
  const offset = Math.max(0, scrollTop - headerHeight);
  return { first: Math.floor(offset / rowHeight), visible: Math.ceil(clientHeight / rowHeight) + 1 };
}

export function useVirtualRows(
  containerRef: RefObject<HTMLElement | null>,
  count: number,
  { threshold = 150, overscan = 15, estimate = 36 }: VirtualRowsOptions = {},
): RowWindow {
  const enabled = count > threshold;
  const [rowHeight, setRowHeight] = useState(estimate);
  const [view, setView] = useState({ first: 0, visible: INITIAL_VISIBLE });
  const heightRef = useRef(rowHeight);
  heightRef.current = rowHeight;
  const measureRef = useRef<() => void>(() => {});

  measureRef.current = () => {
    const el = containerRef.current;
    if (!el) return;
    const head = el.querySelector('thead');
    const next = measureView(el.scrollTop, head ? head.getBoundingClientRect().height : 0, el.clientHeight, heightRef.current);
    setView((v) => (v.first === next.first && v.visible === next.visible ? v : next));
  };

  useEffect(() => {
    const el = containerRef.current;
    if (!enabled || !el) return;
    let frame = 0;
    const schedule = () => {
      if (frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        measureRef.current();
      });
    };
    el.addEventListener('scroll', schedule, { passive: true });
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(schedule) : null;
    observer?.observe(el);
    return () => {
      el.removeEventListener('scroll', schedule);
      observer?.disconnect();
      if (frame) cancelAnimationFrame(frame);
    };
  }, [enabled, containerRef]);

  // Calibrate the row height from the rows really drawn, before the frame is painted.
  useLayoutEffect(() => {
    const el = containerRef.current;
    if (!enabled || !el) return;
    const rows = el.querySelectorAll<HTMLElement>('tbody tr[data-vrow]');
    if (rows.length > 0) {
      const top = rows[0].getBoundingClientRect().top;
      const bottom = rows[rows.length - 1].getBoundingClientRect().bottom;
      const measured = (bottom - top) / rows.length;
      if (measured > 0 && Math.abs(measured - heightRef.current) > CALIBRATION_TOLERANCE) {
        heightRef.current = measured;
        setRowHeight(measured);
      }
    }
    measureRef.current();
  }, [count, enabled, containerRef]);

  if (!enabled) return { enabled: false, start: 0, end: count, padTop: 0, padBottom: 0 };
  return rowWindow(count, view.first, view.visible, rowHeight, overscan);
}

export interface VirtualPadRowProps {
  height: number;
  // How many columns the spacer cell spans.
  cols: number;
}

// A spacer row standing for the rows that are not drawn.
export function VirtualPadRow({ height, cols }: VirtualPadRowProps) {
  return (
    <tr className="vpad-row" aria-hidden="true">
      <td className="vpad-cell" colSpan={cols}>
        <div style={{ height }} />
      </td>
    </tr>
  );
}

export interface VirtualTableBodyProps {
  view: RowWindow;
  cols: number;
  count: number;
  // The one cell shown across all columns when there are no rows.
  emptyText: string;
  emptyClassName: string;
  // The drawn rows, view.start to view.end.
  children: ReactNode;
}

// A table body of windowed rows between their spacers, or the empty-list cell.
export function VirtualTableBody({ view, cols, count, emptyText, emptyClassName, children }: VirtualTableBodyProps) {
  return (
    <tbody>
      {count === 0 ? (
        <tr>
          <td colSpan={cols} className={emptyClassName}>
            {emptyText}
          </td>
        </tr>
      ) : (
        <>
          {view.enabled && <VirtualPadRow height={view.padTop} cols={cols} />}
          {children}
          {view.enabled && <VirtualPadRow height={view.padBottom} cols={cols} />}
        </>
      )}
    </tbody>
  );
}
