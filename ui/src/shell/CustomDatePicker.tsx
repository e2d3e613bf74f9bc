// Date field with a calendar (days, months and years views) that works from the keyboard.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { KeyboardEvent as ReactKeyboardEvent } from 'react';
import { translateText, type TFunction } from '../i18n';
import { addDays, addMonthsClamped, daysInMonth, formatYmd, parseYmd, todayYmd, type Ymd } from './dates';
import { placeCalendar } from './datePlacement';
import { CalendarIcon, ChevronLeftIcon, ChevronRightIcon } from './icons';

export interface CustomDatePickerProps {
  // "YYYY-MM-DD", or "" for no date.
  value: string;
  // Called with "YYYY-MM-DD", or "" after Clear.
  onChange: (value: string) => void;
  disabled?: boolean;
  // Prefer opening above the field.
  dropUp?: boolean;
  // Days before this "YYYY-MM-DD" cannot be chosen (Today still can).
  minDate?: string | null;
  t?: TFunction;
  defaultOpen?: boolean;
  clearable?: boolean;
}

type View = 'days' | 'months' | 'years';

// Month names stay English in every language, as on the printed cheque.
const MONTHS = [
  'January', 'February', 'March', 'April', 'May', 'June',
  'July', 'August', 'September', 'October', 'November', 'December',
];
const WEEKDAYS = ['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa'];
const CONSUMED = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Enter', 'Escape']);

const pageStart = (year: number) => Math.floor(year / 12) * 12;

export default function CustomDatePicker({
  value,
  onChange,
  disabled = false,
  dropUp = false,
  minDate = null,
  t = translateText,
  defaultOpen = false,
  clearable = true,
}: CustomDatePickerProps) {
  const initial = parseYmd(value) ?? todayYmd();
  const [open, setOpen] = useState(defaultOpen && !disabled);
  const [view, setView] = useState<View>('days');
  const [shown, setShown] = useState({ year: initial.year, month: initial.month });
  const [firstYear, setFirstYear] = useState(pageStart(initial.year));
  const [cursor, setCursor] = useState<Ymd>(initial);
  const rootRef = useRef<HTMLDivElement>(null);
  const fieldRef = useRef<HTMLDivElement>(null);
  const popupRef = useRef<HTMLDivElement>(null);

  const selected = parseYmd(value);
  const selectedText = selected ? formatYmd(selected) : '';
  const today = todayYmd();
  const todayText = formatYmd(today);
  const beforeMin = (d: string) => !!minDate && d < minDate;

  const moveTo = useCallback((d: Ymd) => {
    setShown({ year: d.year, month: d.month });
    setFirstYear(pageStart(d.year));
    setCursor(d);
  }, []);

  // A new value from the caller moves the view and the cursor to it.
  useEffect(() => {
    const d = parseYmd(value);
    if (d) moveTo(d);
  }, [value, moveTo]);

  const close = useCallback(() => {
    setOpen(false);
    setView('days');
  }, []);

  const openCalendar = () => {
    if (disabled) return;
    moveTo(parseYmd(value) ?? todayYmd());
    setView('days');
    setOpen(true);
  };

  const toggle = () => (open ? close() : openCalendar());

  const choose = (text: string) => {
    onChange(text);
    close();
  };

  const stepMonth = (delta: number) => {
    const next = addMonthsClamped({ ...cursor, year: shown.year, month: shown.month }, delta);
    moveTo(next);
  };

  const previous = () => {
    if (view === 'days') stepMonth(-1);
    else if (view === 'months') setShown((s) => ({ ...s, year: s.year - 1 }));
    else setFirstYear((y) => y - 12);
  };
  const next = () => {
    if (view === 'days') stepMonth(1);
    else if (view === 'months') setShown((s) => ({ ...s, year: s.year + 1 }));
    else setFirstYear((y) => y + 12);
  };

  const onTitle = () => {
    if (view === 'years') setView('days');
    else {
      setFirstYear(pageStart(shown.year));
      setView('years');
    }
  };

  // Keyboard while open: captured at the window so the page's own shortcuts never see these keys.
  const keyState = useRef({ view, shown, cursor, minDate });
  keyState.current = { view, shown, cursor, minDate };
  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      if (!CONSUMED.has(e.key)) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      const s = keyState.current;
      if (e.key === 'Escape') {
        close();
        return;
      }
      const delta = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 }[e.key as 'ArrowLeft'];
      if (s.view === 'days') {
        if (e.key === 'Enter') {
          const text = formatYmd(s.cursor);
          if (s.minDate && text < s.minDate) return;
          (document.activeElement as HTMLElement | null)?.blur?.();
          choose(text);
        } else {
          moveTo(addDays(s.cursor, delta));
        }
      } else if (s.view === 'months') {
        if (e.key === 'Enter') setView('days');
        else {
          const step = Math.abs(delta) === 7 ? Math.sign(delta) * 3 : delta;
          const month = Math.min(12, Math.max(1, s.shown.month + step));
          setShown({ year: s.shown.year, month });
        }
      } else if (e.key === 'Enter') {
        setView('months');
      } else {
        const step = Math.abs(delta) === 7 ? Math.sign(delta) * 3 : delta;
        const year = s.shown.year + step;
        setShown({ year, month: s.shown.month });
        setFirstYear(pageStart(year));
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
    // Everything else the listener reads comes through keyState or is stable.
  }, [open, onChange]);

  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent) => {
      if (!rootRef.current?.contains(e.target as Node)) close();
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [open, close]);

  const place = useCallback(() => {
    const popup = popupRef.current;
    const field = fieldRef.current;
    if (!popup || !field) return;
    popup.style.maxHeight = '';
    popup.style.overflowY = '';
    const r = field.getBoundingClientRect();
    const p = placeCalendar(
      r,
      { width: popup.offsetWidth, height: popup.offsetHeight },
      { width: window.innerWidth, height: window.innerHeight },
      dropUp,
    );
    if (p.maxHeight !== null) {
      popup.style.maxHeight = `${p.maxHeight}px`;
      popup.style.overflowY = 'auto';
    }
    popup.style.top = `${p.top}px`;
    popup.style.left = `${p.left}px`;
    // A transformed or offset ancestor moves a fixed box; correct by what really happened.
    const landed = popup.getBoundingClientRect();
    popup.style.top = `${2 * p.top - landed.top}px`;
    popup.style.left = `${2 * p.left - landed.left}px`;
    popup.classList.toggle('open-up', p.up);
  }, [dropUp]);

  // After every redraw while open.
  useLayoutEffect(() => {
    if (open) place();
  });

  useEffect(() => {
    if (!open) return;
    const onScroll = (e: Event) => {
      if (popupRef.current?.contains(e.target as Node)) return;
      place();
    };
    window.addEventListener('resize', place);
    window.addEventListener('scroll', onScroll, true);
    return () => {
      window.removeEventListener('resize', place);
      window.removeEventListener('scroll', onScroll, true);
    };
  }, [open, place]);

  const onFieldKey = (e: ReactKeyboardEvent) => {
    if (disabled || open) return;
    if (e.key === 'Enter' || e.key === ' ' || e.key === 'ArrowDown') {
      e.preventDefault();
      openCalendar();
    }
  };

  const title =
    view === 'days'
      ? `${MONTHS[shown.month - 1]} ${shown.year}`
      : view === 'months'
        ? String(shown.year)
        : `${firstYear} - ${firstYear + 11}`;

  const renderDays = () => {
    const lead = new Date(shown.year, shown.month - 1, 1).getDay();
    const prevLen = daysInMonth(shown.year, shown.month - 1);
    const cells = [];
    for (let i = lead - 1; i >= 0; i--) {
      cells.push(
        <span key={`p${i}`} className="day-cell other-month" aria-hidden="true">
          {prevLen - i}
        </span>,
      );
    }
    const len = daysInMonth(shown.year, shown.month);
    const cursorText = formatYmd(cursor);
    for (let day = 1; day <= len; day++) {
      const text = formatYmd({ year: shown.year, month: shown.month, day });
      const blocked = beforeMin(text);
      const cls = ['day-cell'];
      if (text === selectedText) cls.push('selected');
      if (text === todayText) cls.push('today');
      if (text === cursorText) cls.push('keyboard-focused');
      if (blocked) cls.push('disabled-day');
      cells.push(
        <button
          key={text}
          type="button"
          className={cls.join(' ')}
          title={text === todayText ? 'Today' : undefined}
          disabled={blocked}
          data-date={text}
          onClick={() => !blocked && choose(text)}
        >
          {day}
        </button>,
      );
    }
    return (
      <>
        <div className="datepicker-weekdays">
          {WEEKDAYS.map((w) => (
            <span key={w} className="datepicker-weekday">
              {w}
            </span>
          ))}
        </div>
        <div className="datepicker-days">{cells}</div>
      </>
    );
  };

  const renderMonths = () => (
    <div className="datepicker-grid">
      {MONTHS.map((name, i) => {
        const cls = ['selector-cell'];
        if (i + 1 === shown.month) cls.push('selected');
        if (i + 1 === today.month && shown.year === today.year) cls.push('today');
        return (
          <button
            key={name}
            type="button"
            className={cls.join(' ')}
            onClick={() => {
              setShown((s) => ({ ...s, month: i + 1 }));
              setView('days');
            }}
          >
            {name.slice(0, 3)}
          </button>
        );
      })}
    </div>
  );

  const renderYears = () => (
    <div className="datepicker-grid">
      {Array.from({ length: 12 }, (_, i) => firstYear + i).map((year) => {
        const cls = ['selector-cell'];
        if (year === shown.year) cls.push('selected');
        if (year === today.year) cls.push('today');
        return (
          <button
            key={year}
            type="button"
            className={cls.join(' ')}
            onClick={() => {
              setShown((s) => ({ ...s, year }));
              setView('months');
            }}
          >
            {year}
          </button>
        );
      })}
    </div>
  );

  return (
    <div ref={rootRef} className={disabled ? 'custom-datepicker disabled' : 'custom-datepicker'}>
      <div
        ref={fieldRef}
        className={open ? 'custom-datepicker-input active' : 'custom-datepicker-input'}
        tabIndex={disabled ? -1 : 0}
        role="button"
        aria-haspopup="dialog"
        aria-expanded={open}
        aria-disabled={disabled || undefined}
        onClick={() => !disabled && toggle()}
        onKeyDown={onFieldKey}
      >
        <span className="custom-datepicker-value">{value.trim() ? value : 'Select Date'}</span>
        <CalendarIcon size={15} className="custom-datepicker-icon" />
      </div>
      {open && (
        <div ref={popupRef} className="custom-datepicker-popup" role="dialog" data-view={view}>
          <div className="datepicker-header">
            <button type="button" className="datepicker-nav" title="Previous" aria-label="Previous" onClick={previous}>
              <ChevronLeftIcon size={16} />
            </button>
            <button type="button" className="datepicker-title" title="Click to select Year / Month" onClick={onTitle}>
              {title}
            </button>
            <button type="button" className="datepicker-nav" title="Next" aria-label="Next" onClick={next}>
              <ChevronRightIcon size={16} />
            </button>
          </div>
          {view === 'days' ? renderDays() : view === 'months' ? renderMonths() : renderYears()}
          <div className="datepicker-footer">
            {clearable && (
              <button type="button" className="datepicker-footer-btn" onClick={() => choose('')}>
                {t('clear')}
              </button>
            )}
            <button type="button" className="datepicker-footer-btn datepicker-today-btn" onClick={() => choose(todayText)}>
              {t('today')}
            </button>
          </div>
        </div>
      )}
    </div>
  );
}
