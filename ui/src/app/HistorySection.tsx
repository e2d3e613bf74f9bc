// The history list with its date filter, windowed above 150 rows, and its report buttons.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { KeyboardEvent, RefObject } from 'react';
import type { TFunction } from '../i18n';
import CustomDatePicker from '../shell/CustomDatePicker';
import { useAutoFit } from '../shell/useAutoFit';
import { useVirtualRows, VirtualTableBody } from '../shell/useVirtualRows';
import { formatMoney, issueDateOf, shortHistoryDate, type ChequeRow } from './chequeForm';
import { HISTORY_COLUMNS, historyCellTexts, historyColumnContent, historyColumnWidths, type CellKind, type HistoryColumn } from './historyColumns';

export interface HistorySectionProps {
  t: TFunction;
  language: string;
  rows: readonly ChequeRow[];
  // How many rows the list has, when `rows` holds only its first ones.
  count?: number;
  from: string;
  to: string;
  onFrom: (date: string) => void;
  onTo: (date: string) => void;
  onFilter: () => void;
  onShowAll: () => void;
  onFullReport: () => void;
  onSavePdf: () => void;
  onPrintPdf: () => void;
  // Which history PDF is being built and saved or printed.
  pdfBusy?: 'save' | 'print';
}

const stopEnter = (e: KeyboardEvent) => {
  if (e.key === 'Enter' && !e.ctrlKey) e.stopPropagation();
};
const onEnter = (action: () => void) => (e: KeyboardEvent) => {
  if (e.key === 'Enter') {
    e.preventDefault();
    e.stopPropagation();
    action();
  }
};

export default function HistorySection(p: HistorySectionProps) {
  const { t, rows } = p;
  const count = p.count ?? rows.length;
  const scrollRef = useRef<HTMLDivElement>(null);
  const filterRef = useRef<HTMLDivElement>(null);
  const measureRef = useRef<HTMLTableElement>(null);
  const view = useVirtualRows(scrollRef, count);
  useAutoFit(filterRef, ['fit-x1', 'fit-x2'], 'x', [p.language]);
  const cells = useMemo(() => historyCellTexts(rows, count), [rows, count]);
  const widths = useColumnWidths(scrollRef, measureRef, useMemo(() => historyColumnContent(t, cells), [t, cells]), p.language);

  const struck = (cancelled: boolean) => (cancelled ? { textDecoration: 'line-through' } : undefined);
  const drawn = rows.slice(view.start, view.end);

  return (
    <section className="history-section">
      <div className="history-head">
        <h3 className="section-title">{t('historyTitle')}</h3>
        <div className="history-filter" ref={filterRef}>
          <span>{t('filterFrom')}</span>
          <div className="history-date" style={{ width: 130 }} onKeyDown={stopEnter}>
            <CustomDatePicker value={p.from} onChange={(d) => d && p.onFrom(d)} dropUp clearable={false} t={t} />
          </div>
          <span>{t('filterTo')}</span>
          <div className="history-date" style={{ width: 130 }} onKeyDown={stopEnter}>
            <CustomDatePicker value={p.to} onChange={(d) => d && p.onTo(d)} dropUp clearable={false} t={t} />
          </div>
          <button type="button" className="ui-btn ui-btn--primary" onClick={p.onFilter}>
            {t('filterBtn')}
          </button>
          <button type="button" className="ui-btn ui-btn--neutral" onClick={p.onShowAll}>
            {t('showAllBtn')}
          </button>
        </div>
      </div>
      <table className="history-measure" ref={measureRef} aria-hidden="true">
        <thead>
          <tr>
            <th>
              <span />
            </th>
          </tr>
        </thead>
        <tbody>
          <tr>
            <td>
              <span className="history-measure-cell" />
              <span className="history-status" />
            </td>
          </tr>
        </tbody>
      </table>
      <div className="history-table-wrap" ref={scrollRef} onKeyDown={stopEnter}>
        <table className="history-table" style={widths ? { width: sum(widths) } : undefined}>
          <colgroup>
            {HISTORY_COLUMNS.map((key) => (
              <col key={key} style={widths ? { width: widths[key] } : undefined} />
            ))}
          </colgroup>
          <thead>
            <tr>
              {HISTORY_COLUMNS.map((key) => (
                <th key={key} title={t(key)} style={key === 'colAmount' ? { textAlign: 'right' } : undefined}>
                  {t(key)}
                </th>
              ))}
            </tr>
          </thead>
          <VirtualTableBody view={view} cols={HISTORY_COLUMNS.length} count={count} emptyText={t('noRecords')} emptyClassName="no-records">
            {drawn.map((row, i) => {
              const index = view.start + i;
              const cancelled = !!row.isCancelled;
              const status = cancelled ? t('statusCancelled') : t('statusIssued');
              return (
                <tr key={row.id ?? index} data-vrow="" className={cancelled ? 'row-cancelled' : undefined} style={cancelled ? { opacity: 0.5 } : undefined}>
                  <td>{count - index}</td>
                  <td>{shortHistoryDate(issueDateOf(row))}</td>
                  <td>{shortHistoryDate(row.date)}</td>
                  <td title={row.bank}>{row.bank}</td>
                  <td style={struck(cancelled)}>{row.chequeNo}</td>
                  <td title={row.payee} style={struck(cancelled)}>
                    {row.payee}
                  </td>
                  <td style={{ textAlign: 'right', ...struck(cancelled) }}>{formatMoney(row.amount)}</td>
                  <td>
                    <span className="history-status" title={status} style={{ color: cancelled ? '#ef4444' : '#10b981' }}>
                      {status}
                    </span>
                  </td>
                </tr>
              );
            })}
          </VirtualTableBody>
        </table>
      </div>
      <div className="history-actions">
        <button type="button" className="ui-btn ui-btn--primary" title="Shortcut: Alt + R" onClick={p.onFullReport}>
          {`${t('btnFullReport')} (Alt+R)`}
        </button>
        <button type="button" className="ui-btn ui-btn--neutral" disabled={!!p.pdfBusy} aria-busy={p.pdfBusy === 'save' || undefined} onClick={p.onSavePdf} onKeyDown={onEnter(p.onSavePdf)}>
          {t('btnSavePdf')}
        </button>
        <button type="button" className="ui-btn ui-btn--neutral" disabled={!!p.pdfBusy} aria-busy={p.pdfBusy === 'print' || undefined} onClick={p.onPrintPdf} onKeyDown={onEnter(p.onPrintPdf)}>
          {t('btnPrintPdf')}
        </button>
      </div>
    </section>
  );
}

const sum = (widths: Record<HistoryColumn, number>) => HISTORY_COLUMNS.reduce((n, key) => n + widths[key], 0);
const paddingOf = (el: Element | null) => {
  if (!el) return 0;
  const style = getComputedStyle(el);
  return (parseFloat(style.paddingLeft) || 0) + (parseFloat(style.paddingRight) || 0);
};

// Measures the columns' texts in a hidden copy of the table's heading and cells, so fonts, the
// language's size rules and tabular figures are the table's own. Re-measured when the texts,
// the room or the loaded fonts change.
function useColumnWidths(
  wrapRef: RefObject<HTMLDivElement | null>,
  measureRef: RefObject<HTMLTableElement | null>,
  content: ReturnType<typeof historyColumnContent>,
  language: string,
) {
  const [available, setAvailable] = useState(0);
  const [fonts, setFonts] = useState(0);
  const [widths, setWidths] = useState<Record<HistoryColumn, number> | null>(null);
  const waited = useRef('');

  useLayoutEffect(() => {
    const wrap = wrapRef.current;
    if (!wrap) return;
    const read = () => setAvailable(wrap.clientWidth);
    read();
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(read) : null;
    observer?.observe(wrap);
    return () => observer?.disconnect();
  }, [wrapRef]);

  useEffect(() => {
    const set = document.fonts;
    const bump = () => setFonts((n) => n + 1);
    set?.addEventListener?.('loadingdone', bump);
    return () => set?.removeEventListener?.('loadingdone', bump);
  }, []);

  useLayoutEffect(() => {
    const table = measureRef.current;
    if (!table) return;
    const spans: Record<CellKind, HTMLElement | null> = {
      head: table.querySelector('th span'),
      cell: table.querySelector('.history-measure-cell'),
      status: table.querySelector('.history-status'),
    };
    const measure = (text: string, kind: CellKind) => {
      const span = spans[kind];
      if (!span) return 0;
      span.textContent = text;
      return span.getBoundingClientRect().width;
    };
    const pad = { head: paddingOf(table.querySelector('th')), cell: paddingOf(table.querySelector('td')) };
    const next = historyColumnWidths(content, measure, pad, available);
    setWidths((old) => (old && HISTORY_COLUMNS.every((key) => old[key] === next[key]) ? old : next));
    // The first text of a script (Tamil, say) starts loading its font: once the fonts these
    // texts need are in, measure once more.
    const set = document.fonts;
    const key = `${language}|${JSON.stringify(content)}`;
    let live = true;
    if (set?.load && waited.current !== key) {
      waited.current = key;
      const fontOf = (el: HTMLElement) => {
        const f = getComputedStyle(el);
        return `${f.fontStyle} ${f.fontWeight} ${f.fontSize} ${f.fontFamily}`;
      };
      const texts: Record<CellKind, string> = {
        head: HISTORY_COLUMNS.map((k) => content[k].head).join(' '),
        cell: HISTORY_COLUMNS.flatMap((k) => (content[k].kind === 'cell' ? content[k].cells : [])).join(' '),
        status: content.colStatus.cells.join(' '),
      };
      const loads = (Object.keys(spans) as CellKind[]).flatMap((kind) => {
        const span = spans[kind];
        return span ? [set.load(fontOf(span), texts[kind] || ' ')] : [];
      });
      Promise.all(loads)
        .then(() => live && setFonts((n) => n + 1))
        .catch(() => {});
    }
    return () => {
      live = false;
    };
  }, [measureRef, content, available, fonts, language]);

  return widths;
}
