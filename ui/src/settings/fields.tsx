// The number inputs of the layout editor: text fields that take only what can become a number,
// with the arrow keys stepping the value.
import { useId } from 'react';
import type { KeyboardEvent } from 'react';
import { acceptsNumberTyping, parseDecimal, type EditorNumber } from './conversions';

export function stepValue(value: EditorNumber | undefined, step: number, direction: 1 | -1, fallback: number): string {
  const base = parseDecimal(value) ?? fallback;
  return String(Math.round((base + direction * step) * 1000) / 1000);
}

export function NumberInput({
  label,
  value,
  onChange,
  step,
  fallback,
  unit,
}: {
  label: string;
  value: EditorNumber | undefined;
  onChange: (text: string) => void;
  step: number;
  fallback: number;
  unit?: string;
}) {
  const id = useId();
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
    e.preventDefault();
    onChange(stepValue(value, step, e.key === 'ArrowUp' ? 1 : -1, fallback));
  };
  return (
    <div className="settings-num">
      <label htmlFor={id}>{label}</label>
      <input
        id={id}
        type="text"
        inputMode="decimal"
        autoComplete="off"
        value={value === undefined ? '' : String(value)}
        onChange={(e) => {
          if (acceptsNumberTyping(e.target.value)) onChange(e.target.value);
        }}
        onKeyDown={onKeyDown}
      />
      {unit && <span className="settings-unit">{unit}</span>}
    </div>
  );
}
