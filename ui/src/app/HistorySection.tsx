// The history list with its date filter, windowed above 150 rows, and its report buttons.
import { useRef } from 'react';
import type { KeyboardEvent } from 'react';
import type { TFunction } from '../i18n';
import CustomDatePicker from '../shell/CustomDatePicker';
import { useAutoFit } from '../shell/useAutoFit';
import { useVirtualRows, VirtualTableBody } from '../shell/useVirtualRows';
import { formatMoney, issueDateOf, shortHistoryDate, type ChequeRow } from './chequeForm';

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

const COLUMNS = ['colHash', 'colIssueDate', 'colChequeDate', 'colBank', 'colChequeNo', 'colPayee', 'colAmount', 'colStatus'];
// Widths for the columns whose content has a known length; bank and payee share the rest.
const COLUMN_WIDTHS: Record<string, string> = {
  colHash: '34px',
  colIssueDate: '72px',
  colChequeDate: '72px',
  colChequeNo: '76px',
  colAmount: '104px',
  colStatus: '92px',
};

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
  const view = useVirtualRows(scrollRef, count);
  useAutoFit(filterRef, ['fit-x1', 'fit-x2'], 'x', [p.language]);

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
      <div className="history-table-wrap" ref={scrollRef} onKeyDown={stopEnter}>
        <table className="history-table">
          <colgroup>
            {COLUMNS.map((key) => (
              <col key={key} style={COLUMN_WIDTHS[key] ? { width: COLUMN_WIDTHS[key] } : undefined} />
            ))}
          </colgroup>
          <thead>
            <tr>
              {COLUMNS.map((key) => (
                <th key={key} title={t(key)} style={key === 'colAmount' ? { textAlign: 'right' } : undefined}>
                  {t(key)}
                </th>
              ))}
            </tr>
          </thead>
          <VirtualTableBody view={view} cols={COLUMNS.length} count={count} emptyText={t('noRecords')} emptyClassName="no-records">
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
                    <span title={status} style={{ color: cancelled ? '#ef4444' : '#10b981', fontWeight: 700, fontSize: 11 }}>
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
