// The payee field with its suggestion list.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { KeyboardEvent } from 'react';
import { FIELD_IDS } from './formFocus';
import { formatPayeeInput, PAYEE_MAX_LENGTH } from './chequeForm';

export interface PayeeFieldProps {
  value: string;
  suggestions: readonly string[];
  onChange: (payee: string) => void;
  // Enter (or a name taken): on to the cheque number after 50 ms.
  onDone: () => void;
  open: boolean;
  setOpen: (open: boolean) => void;
}

export const PAYEE_BLUR_CLOSE_MS = 250;
// Long lists draw only the names in view (plus a margin): a register of years holds thousands.
export const PAYEE_WINDOW_FROM = 60;
const LIST_HEIGHT_PX = 200;
const ROW_ESTIMATE_PX = 30;
const OVERSCAN = 8;

export function payeeWindow(count: number, scrollTop: number, rowPx: number) {
  if (count <= PAYEE_WINDOW_FROM) return { start: 0, end: count };
  const start = Math.max(0, Math.floor(scrollTop / rowPx) - OVERSCAN);
  const end = Math.min(count, Math.ceil((scrollTop + LIST_HEIGHT_PX) / rowPx) + OVERSCAN);
  return { start, end };
}

export default function PayeeField({ value, suggestions, onChange, onDone, open, setOpen }: PayeeFieldProps) {
  const [highlight, setHighlight] = useState(-1);
  const closeTimer = useRef<number | undefined>(undefined);
  const shown = open && suggestions.length > 0;
  const listRef = useRef<HTMLUListElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [rowPx, setRowPx] = useState(ROW_ESTIMATE_PX);
  const { start, end } = payeeWindow(suggestions.length, scrollTop, rowPx);

  useLayoutEffect(() => {
    const row = listRef.current?.querySelector<HTMLElement>('li[role="option"]');
    const h = row?.offsetHeight ?? 0;
    if (h > 0 && Math.abs(h - rowPx) > 0.5) setRowPx(h);
  }, [shown, start, rowPx]);

  // The list starts at its top each time it opens or its names change.
  useEffect(() => {
    setScrollTop(0);
    if (listRef.current) listRef.current.scrollTop = 0;
  }, [shown, suggestions]);

  // Keyboard moves keep the highlighted name in view, drawn or not.
  useEffect(() => {
    const el = listRef.current;
    if (!el || highlight < 0) return;
    const view = el.clientHeight || LIST_HEIGHT_PX;
    const top = highlight * rowPx;
    let next = el.scrollTop;
    if (top < next) next = top;
    else if (top + rowPx > next + view) next = top + rowPx - view;
    el.scrollTop = next;
    setScrollTop(next);
  }, [highlight, rowPx]);

  const openList = () => {
    window.clearTimeout(closeTimer.current);
    setHighlight(-1);
    setOpen(true);
  };
  const take = (name: string) => {
    onChange(name);
    setOpen(false);
    onDone();
  };
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (shown && e.key === 'ArrowDown') {
      e.preventDefault();
      setHighlight((h) => (h + 1) % suggestions.length);
    } else if (shown && e.key === 'ArrowUp') {
      e.preventDefault();
      setHighlight((h) => (h <= 0 ? suggestions.length - 1 : h - 1));
    } else if (e.key === 'Enter' && !e.ctrlKey) {
      e.preventDefault();
      e.stopPropagation();
      if (shown && highlight >= 0 && highlight < suggestions.length) take(suggestions[highlight]);
      else {
        setOpen(false);
        onDone();
      }
    } else if (e.key === 'Escape' && shown) {
      e.stopPropagation();
      setOpen(false);
    }
  };

  return (
    <div className="payee-input-wrap" style={{ position: 'relative', flex: 1 }}>
      <input
        id={FIELD_IDS.payee}
        type="text"
        autoComplete="off"
        maxLength={PAYEE_MAX_LENGTH}
        placeholder="Ex: Nimal Perera"
        value={value}
        onChange={(e) => {
          onChange(formatPayeeInput(e.target.value));
          openList();
        }}
        onFocus={openList}
        onBlur={() => {
          closeTimer.current = window.setTimeout(() => setOpen(false), PAYEE_BLUR_CLOSE_MS);
        }}
        onKeyDown={onKeyDown}
      />
      {shown && (
        <ul className="custom-dropdown" role="listbox" ref={listRef} onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)}>
          {start > 0 && <li aria-hidden="true" className="payee-pad" style={{ height: start * rowPx }} />}
          {suggestions.slice(start, end).map((name, k) => {
            const i = start + k;
            return (
              <li
                key={name}
                role="option"
                aria-selected={i === highlight}
                className={i === highlight ? 'payee-option highlighted' : 'payee-option'}
                title={name}
                style={i === highlight ? { background: '#e0f2fe', color: '#0369a1', fontWeight: 700 } : undefined}
                onMouseEnter={() => setHighlight(i)}
                onMouseDown={(e) => {
                  e.preventDefault();
                  take(name);
                }}
              >
                {name}
              </li>
            );
          })}
          {end < suggestions.length && <li aria-hidden="true" className="payee-pad" style={{ height: (suggestions.length - end) * rowPx }} />}
        </ul>
      )}
    </div>
  );
}
