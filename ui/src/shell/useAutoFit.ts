// Compacts a crowded element step by step: its classes are added one at a time, in order,
// until it no longer overflows. Re-fits on size changes and font loads, never on a timer.
import { useLayoutEffect, useRef } from 'react';
import type { RefObject } from 'react';

export type FitAxis = 'x' | 'y';

export function overflows(el: HTMLElement, axis: FitAxis): boolean {
  return axis === 'x' ? el.scrollWidth - el.clientWidth > 1 : el.scrollHeight - el.clientHeight > 1;
}

// Removes every class, then adds them in order while the element still overflows.
export function fitElement(el: HTMLElement, classes: readonly string[], axis: FitAxis): number {
  el.classList.remove(...classes);
  let applied = 0;
  while (applied < classes.length && overflows(el, axis)) {
    el.classList.add(classes[applied]);
    applied++;
  }
  return applied;
}

export function useAutoFit(
  ref: RefObject<HTMLElement | null>,
  classes: readonly string[],
  axis: FitAxis,
  deps: readonly unknown[] = [],
): void {
  const classesRef = useRef(classes);
  classesRef.current = classes;
  const key = classes.join(' ');

  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const fit = () => fitElement(el, classesRef.current, axis);
    fit();

    let frame = 0;
    const schedule = () => {
      if (frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        fit();
      });
    };

    let observer: ResizeObserver | null = null;
    if (typeof ResizeObserver === 'function') {
      observer = new ResizeObserver(schedule);
      observer.observe(el);
      for (const child of Array.from(el.children)) {
        observer.observe(child);
        for (const grandchild of Array.from(child.children)) observer.observe(grandchild);
      }
    }

    const fonts = typeof document !== 'undefined' ? document.fonts : undefined;
    let live = true;
    fonts?.ready.then(() => live && schedule()).catch(() => {});
    fonts?.addEventListener?.('loadingdone', schedule);

    return () => {
      live = false;
      observer?.disconnect();
      fonts?.removeEventListener?.('loadingdone', schedule);
      if (frame) cancelAnimationFrame(frame);
    };
    // Re-armed by the caller's values as well as by a new class list or axis.
  }, [ref, axis, key, ...deps]);
}
