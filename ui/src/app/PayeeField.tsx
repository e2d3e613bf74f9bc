// The payee field with its suggestion list.
import { useRef, useState } from 'react';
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

export default function PayeeField({ value, suggestions, onChange, onDone, open, setOpen }: PayeeFieldProps) {
  const [highlight, setHighlight] = useState(-1);
  const closeTimer = useRef<number | undefined>(undefined);
  const shown = open && suggestions.length > 0;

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
        <ul className="custom-dropdown" role="listbox">
          {suggestions.map((name, i) => (
            <li
              key={name}
              role="option"
              aria-selected={i === highlight}
              className={i === highlight ? 'payee-option highlighted' : 'payee-option'}
              style={i === highlight ? { background: '#e0f2fe', color: '#0369a1', fontWeight: 700 } : undefined}
              onMouseEnter={() => setHighlight(i)}
              onMouseDown={(e) => {
                e.preventDefault();
                take(name);
              }}
            >
              {name}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
