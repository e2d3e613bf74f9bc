// The voucher creation dialog: description and amount lines that must add up to the cheque,
// with corrections and suggestions while typing.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { CSSProperties, KeyboardEvent } from 'react';
import type { ChequeRow } from '../app/chequeForm';
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { createVoucher } from './printVoucher';
import { applySuggestion, applyTypedCorrection, correctVoucherLine, positionSuggestionMenu, voucherSuggestions, type Suggestions } from './typing';
import { emptyLine, isBalanced, pdfMoney, voucherTotal, type VoucherData, type VoucherLine, type VoucherMap } from './voucher';
import './vouchers.css';

export interface VoucherCreateDialogProps {
  t: TFunction;
  cheque: ChequeRow;
  vouchers: VoucherMap;
  onSaved: (chequeId: number, voucher: VoucherData) => void;
  onClose: () => void;
  onPopup: (popup: PopupRequest) => void;
}

const FOCUS_AT_OPEN_MS = 70;
const HIDE_AFTER_BLUR_MS = 180;
// An Escape this soon after the suggestions went away was still meant for them.
export const LIST_ESCAPE_GRACE_MS = 180;

export default function VoucherCreateDialog({ t, cheque, vouchers, onSaved, onClose, onPopup }: VoucherCreateDialogProps) {
  const [lines, setLines] = useState<VoucherLine[]>(() => [emptyLine()]);
  const [active, setActive] = useState<number | null>(null);
  const [highlight, setHighlight] = useState(-1);
  const [menuStyle, setMenuStyle] = useState<CSSProperties | null>(null);
  const [busy, setBusy] = useState(false);
  const listRef = useRef<HTMLDivElement>(null);
  const descRefs = useRef<(HTMLInputElement | null)[]>([]);
  const amtRefs = useRef<(HTMLInputElement | null)[]>([]);
  const blurTimer = useRef<number>();
  const focusNext = useRef<number | null>(null);

  const total = voucherTotal(lines);
  const chequeAmount = Number(cheque.amount) || 0;
  const balanced = isBalanced(total, chequeAmount);
  const suggestions: Suggestions | null = active !== null ? voucherSuggestions(lines[active]?.desc ?? '') : null;
  const listShown = !!(suggestions && menuStyle && suggestions.items.length > 0);
  const listWasShown = useRef(false);
  const listHiddenAt = useRef(-Infinity);
  useLayoutEffect(() => {
    if (listWasShown.current && !listShown) listHiddenAt.current = performance.now();
    listWasShown.current = listShown;
  }, [listShown]);

  useEffect(() => {
    const timer = window.setTimeout(() => {
      descRefs.current[0]?.focus();
      descRefs.current[0]?.select();
    }, FOCUS_AT_OPEN_MS);
    return () => {
      window.clearTimeout(timer);
      window.clearTimeout(blurTimer.current);
    };
  }, []);

  useLayoutEffect(() => {
    if (focusNext.current === null) return;
    const i = focusNext.current;
    focusNext.current = null;
    listRef.current?.scrollTo?.({ top: listRef.current.scrollHeight });
    descRefs.current[i]?.focus();
  }, [lines.length]);

  // The list follows its field, and hides while the field is scrolled out of the line list.
  const place = () => {
    if (active === null) return setMenuStyle(null);
    const field = descRefs.current[active];
    const list = listRef.current;
    if (!field || !list) return setMenuStyle(null);
    const f = field.getBoundingClientRect();
    const l = list.getBoundingClientRect();
    if (f.bottom < l.top || f.top > l.bottom) return setMenuStyle(null);
    setMenuStyle({ position: 'fixed', ...positionSuggestionMenu(f, window.innerHeight) });
  };
  useLayoutEffect(place, [active, lines, suggestions?.items.length]);

  const setLine = (i: number, change: Partial<VoucherLine>) => setLines((ls) => ls.map((l, j) => (j === i ? { ...l, ...change } : l)));
  const correctLine = (i: number) => setLines((ls) => ls.map((l, j) => (j === i ? { ...l, desc: correctVoucherLine(l.desc) } : l)));
  const hideList = () => {
    setActive(null);
    setHighlight(-1);
  };

  const choose = (i: number, item: string) => {
    if (!suggestions) return;
    setLine(i, { desc: applySuggestion(lines[i].desc, suggestions.mode, item) });
    setHighlight(-1);
    descRefs.current[i]?.focus();
  };

  const onDescKey = (i: number) => (e: KeyboardEvent<HTMLInputElement>) => {
    const items = suggestions?.items ?? [];
    if (e.key === 'ArrowDown' && items.length) {
      e.preventDefault();
      setHighlight((h) => (h + 1) % items.length);
    } else if (e.key === 'ArrowUp' && items.length) {
      e.preventDefault();
      setHighlight((h) => (h <= 0 ? items.length - 1 : h - 1));
    } else if ((e.key === 'Enter' || e.key === 'Tab') && highlight >= 0 && items[highlight]) {
      e.preventDefault();
      choose(i, items[highlight]);
    } else if (e.key === 'Enter') {
      e.preventDefault();
      correctLine(i);
      hideList();
      amtRefs.current[i]?.focus();
      amtRefs.current[i]?.select();
    } else if (e.key === 'Escape') {
      // The shown suggestions are the top layer: this Escape closes them alone. Without them
      // the key goes on to close the next layer.
      if (listShown) {
        e.preventDefault();
        listHiddenAt.current = performance.now();
        hideList();
      } else if (performance.now() - listHiddenAt.current < LIST_ESCAPE_GRACE_MS) {
        e.preventDefault();
      }
    }
  };

  const addLine = () => {
    focusNext.current = lines.length;
    setLines((ls) => [...ls, emptyLine()]);
  };

  const submit = async () => {
    if (!balanced || busy) return;
    setBusy(true);
    const saved = await createVoucher(cheque, lines, vouchers, t, onPopup);
    setBusy(false);
    if (saved) {
      onSaved(cheque.id, saved);
      onClose();
    }
  };

  return (
    <div className="modal-overlay voucher-overlay">
      <div className="voucher-dialog voucher-create" role="dialog" aria-modal="true" aria-label={t('createPaymentVoucher')}>
        <div className="calib-header-dark">
          <span className="calib-header-title">{t('createPaymentVoucher')}</span>
          <button type="button" className="calib-close-btn" title={t('btnClose')} onClick={onClose}>
            ✕
          </button>
        </div>
        <div className="voucher-head">
          <div>
            {t('colPayee')}: <strong>{cheque.payee}</strong>
          </div>
          <div>
            {t('colChequeNo')}: {cheque.chequeNo} | {t('colBank')}: {cheque.bank}
          </div>
          <div>
            {t('chequeAmount')}: Rs. {pdfMoney(chequeAmount)}
          </div>
        </div>
        <div className="voucher-lines" ref={listRef} onScroll={place}>
          {lines.map((line, i) => (
            <div className="voucher-line" key={i}>
              <input
                ref={(el) => {
                  descRefs.current[i] = el;
                }}
                className="voucher-desc"
                placeholder={t('paymentDescription')}
                autoComplete="off"
                value={line.desc}
                onChange={(e) => {
                  setLine(i, { desc: applyTypedCorrection(e.target.value) });
                  setActive(i);
                  setHighlight(-1);
                }}
                onFocus={() => {
                  window.clearTimeout(blurTimer.current);
                  setActive(i);
                }}
                onBlur={() => {
                  correctLine(i);
                  blurTimer.current = window.setTimeout(hideList, HIDE_AFTER_BLUR_MS);
                }}
                onKeyDown={onDescKey(i)}
              />
              <input
                ref={(el) => {
                  amtRefs.current[i] = el;
                }}
                className="voucher-amt"
                type="number"
                placeholder={t('amount')}
                value={line.amt}
                onChange={(e) => setLine(i, { amt: e.target.value })}
                onKeyDown={(e) => e.key === 'Enter' && e.preventDefault()}
              />
              <button
                type="button"
                className="voucher-del"
                title={t('btnDelete')}
                aria-label={t('btnDelete')}
                disabled={lines.length === 1}
                onClick={() => setLines((ls) => ls.filter((_, j) => j !== i))}
              >
                ✕
              </button>
            </div>
          ))}
        </div>
        {listShown && suggestions && (
          <ul className="voucher-suggestions" style={menuStyle} role="listbox">
            {suggestions.items.map((item, k) => (
              <li
                key={item}
                role="option"
                aria-selected={k === highlight}
                className={k === highlight ? 'is-active' : undefined}
                onMouseEnter={() => setHighlight(k)}
                onMouseDown={(e) => {
                  e.preventDefault();
                  if (active !== null) choose(active, item);
                }}
              >
                <span>{item}</span>
                {k === highlight && <span className="voucher-hint">{t('suggestionSelectHint')}</span>}
              </li>
            ))}
          </ul>
        )}
        <div className="voucher-foot">
          <button type="button" className="vk-btn vk-btn--neutral" onClick={addLine}>
            {t('btnAddLine')}
          </button>
          <span className={balanced ? 'voucher-total is-balanced' : 'voucher-total is-unbalanced'}>
            {t('totalAmount')}: Rs. {pdfMoney(total)}
          </span>
        </div>
        <div className="voucher-actions">
          <button type="button" className="vk-btn vk-btn--neutral" onClick={onClose}>
            {t('btnCancel')}
          </button>
          <button type="button" className="vk-btn vk-btn--success" disabled={!balanced || busy} aria-busy={busy || undefined} onClick={() => void submit()}>
            {t('btnCreateAndPrint')}
          </button>
        </div>
      </div>
    </div>
  );
}
