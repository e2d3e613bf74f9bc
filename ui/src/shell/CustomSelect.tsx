// Searchable drop-down used by every form and dialog of the page.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { CSSProperties, FocusEvent as ReactFocusEvent, KeyboardEvent as ReactKeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { translateText, type TFunction } from '../i18n';
import { ChevronDownIcon, SearchIcon } from './icons';

export type SelectOption = string | { value: string; label: string };

export interface CustomSelectProps {
  value: string;
  // Plain strings are both value and label.
  options: readonly SelectOption[];
  onChange: (value: string) => void;
  placeholder?: string;
  disabled?: boolean;
  style?: CSSProperties;
  className?: string;
  // Place the menu in the body with fixed position, for controls inside clipped containers.
  portalMenu?: boolean;
  t?: TFunction;
}

interface Item {
  value: string;
  label: string;
}

const SEARCH_FOCUS_DELAY_MS = 40;
const MENU_GAP = 3;
const WINDOW_MARGIN = 8;

const toItem = (o: SelectOption): Item => (typeof o === 'string' ? { value: o, label: o } : o);

// Keeps the highlighted item fully inside the list's visible band.
function scrollIntoList(list: HTMLElement, item: HTMLElement) {
  const top = item.offsetTop;
  const bottom = top + item.offsetHeight;
  if (top < list.scrollTop) list.scrollTop = top;
  else if (bottom > list.scrollTop + list.clientHeight) list.scrollTop = bottom - list.clientHeight;
}

export default function CustomSelect({
  value,
  options,
  onChange,
  placeholder,
  disabled = false,
  style,
  className,
  portalMenu = false,
  t = translateText,
}: CustomSelectProps) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [highlight, setHighlight] = useState(-1);
  const [menuPos, setMenuPos] = useState<CSSProperties | null>(null);
  const containerRef = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLDivElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const searchRef = useRef<HTMLInputElement>(null);

  const items = useMemo(() => options.map(toItem), [options]);
  const filtered = useMemo(() => {
    const needle = search.toLowerCase();
    return needle ? items.filter((i) => i.label.toLowerCase().includes(needle)) : items;
  }, [items, search]);

  const shown = items.find((i) => i.value === value)?.label ?? (placeholder || value);

  const close = useCallback(() => {
    setOpen(false);
    setSearch('');
    setHighlight(-1);
  }, []);

  const openMenu = () => {
    const at = items.findIndex((i) => i.value === value);
    setHighlight(at >= 0 ? at : 0);
    setSearch('');
    setOpen(true);
  };

  const toggle = () => {
    if (disabled) return;
    if (open) close();
    else openMenu();
  };

  const pick = (item: Item | undefined) => {
    if (!item || disabled) return;
    onChange(item.value);
    close();
  };

  useEffect(() => {
    if (!open) return;
    const timer = window.setTimeout(() => searchRef.current?.focus(), SEARCH_FOCUS_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [open]);

  // A disabled control never stays open.
  useEffect(() => {
    if (disabled && open) close();
  }, [disabled, open, close]);

  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent) => {
      const target = e.target as Node;
      if (containerRef.current?.contains(target) || menuRef.current?.contains(target)) return;
      close();
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [open, close]);

  useLayoutEffect(() => {
    if (!open || !listRef.current) return;
    const item = listRef.current.querySelector<HTMLElement>(`[data-index="${highlight}"]`);
    if (item) scrollIntoList(listRef.current, item);
  }, [open, highlight, filtered]);

  const place = useCallback(() => {
    const r = triggerRef.current?.getBoundingClientRect();
    if (!r) return;
    const top = r.bottom + MENU_GAP;
    setMenuPos({
      position: 'fixed',
      top,
      left: r.left,
      width: r.width,
      maxHeight: Math.max(0, window.innerHeight - top - WINDOW_MARGIN),
      zIndex: 10000000,
    });
  }, []);

  useLayoutEffect(() => {
    if (!open || !portalMenu) return;
    place();
    window.addEventListener('resize', place);
    // Capturing, so a scroll of any ancestor re-places the menu.
    window.addEventListener('scroll', place, true);
    return () => {
      window.removeEventListener('resize', place);
      window.removeEventListener('scroll', place, true);
    };
  }, [open, portalMenu, place]);

  const onTriggerKey = (e: ReactKeyboardEvent) => {
    if (disabled) return;
    if (e.key === 'Tab' || e.key === 'Escape') {
      if (open) close();
      return;
    }
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp' || e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      e.stopPropagation();
      toggle();
    }
  };

  const onSearchKey = (e: ReactKeyboardEvent<HTMLInputElement>) => {
    // The field owns every key while the menu is open; outer shortcuts must not see them.
    e.stopPropagation();
    const n = filtered.length;
    switch (e.key) {
      case 'ArrowDown':
        e.preventDefault();
        if (n) setHighlight((h) => (h + 1 + n) % n);
        break;
      case 'ArrowUp':
        e.preventDefault();
        if (n) setHighlight((h) => (h <= 0 ? n - 1 : h - 1));
        break;
      case 'Enter':
        e.preventDefault();
        pick(filtered[highlight]);
        break;
      case 'Escape':
        e.preventDefault();
        close();
        triggerRef.current?.focus();
        break;
      case 'Tab':
        close();
        break;
    }
  };

  // Focus moving to something outside both the control and its (possibly portalled) menu.
  const onBlur = (e: ReactFocusEvent) => {
    const next = e.relatedTarget as Node | null;
    if (!open || !next) return;
    if (containerRef.current?.contains(next) || menuRef.current?.contains(next)) return;
    close();
  };

  const menu = open ? (
    <div
      ref={menuRef}
      className={portalMenu ? 'custom-select-menu custom-select-menu-portal' : 'custom-select-menu'}
      style={portalMenu ? (menuPos ?? { position: 'fixed', visibility: 'hidden' }) : undefined}
      onMouseDown={(e) => {
        // Keeps the focus in the search field, so picking happens before any blur.
        if (e.target !== searchRef.current) e.preventDefault();
      }}
      onBlur={onBlur}
    >
      <div className="custom-select-search">
        <SearchIcon size={14} className="custom-select-search-icon" />
        <input
          ref={searchRef}
          className="custom-select-search-input"
          type="text"
          value={search}
          placeholder={t('search')}
          onChange={(e) => {
            setSearch(e.target.value);
            setHighlight(0);
          }}
          onKeyDown={onSearchKey}
          autoComplete="off"
          spellCheck={false}
        />
      </div>
      <ul ref={listRef} className="custom-select-list" role="listbox">
        {filtered.length === 0 ? (
          <li className="custom-select-no-results">{t('noResults')}</li>
        ) : (
          filtered.map((item, i) => (
            <li
              key={`${i}:${item.value}`}
              data-index={i}
              role="option"
              aria-selected={item.value === value}
              className={
                'custom-select-item' +
                (item.value === value ? ' selected' : '') +
                (i === highlight ? ' highlighted' : '')
              }
              onMouseMove={() => i !== highlight && setHighlight(i)}
              onMouseDown={(e) => {
                e.preventDefault();
                pick(item);
              }}
            >
              {item.label}
            </li>
          ))
        )}
      </ul>
    </div>
  ) : null;

  return (
    <div
      ref={containerRef}
      className={['custom-select-container', disabled && 'disabled', className].filter(Boolean).join(' ')}
      style={style}
      onBlur={onBlur}
    >
      <div
        ref={triggerRef}
        className={open ? 'custom-select-trigger active' : 'custom-select-trigger'}
        tabIndex={disabled ? -1 : 0}
        role="combobox"
        aria-expanded={open}
        aria-disabled={disabled || undefined}
        onClick={toggle}
        onKeyDown={onTriggerKey}
      >
        <span className="custom-select-value">{shown}</span>
        <ChevronDownIcon size={14} className="custom-select-arrow" />
      </div>
      {menu && (portalMenu ? createPortal(menu, document.body) : menu)}
    </div>
  );
}
