// The register tab: date range, live search and the table, windowed above 150 rows.
import { useRef } from 'react';
import type { KeyboardEvent, ReactNode } from 'react';
import type { ChequeRow } from '../app/chequeForm';
import type { TFunction } from '../i18n';
import CustomDatePicker from '../shell/CustomDatePicker';
import { useVirtualRows, VirtualTableBody } from '../shell/useVirtualRows';
import { BanIcon, TrashIcon } from './icons';
import { formatAmount, issueDateOf, shortDate, withinDeleteWindow, type VoucherLike, type Vouchers } from './reportsData';

export interface ChequeRecordsTabProps {
  t: TFunction;
  rows: readonly ChequeRow[];
  vouchers: Vouchers;
  from: string;
  to: string;
  search: string;
  onFrom: (date: string) => void;
  onTo: (date: string) => void;
  onSearch: (text: string) => void;
  onReset: () => void;
  onCancel: (row: ChequeRow) => void;
  onDelete: (row: ChequeRow) => void;
  // Further actions of an active row, shown between Cancel and Delete.
  rowActions?: (row: ChequeRow, voucher: VoucherLike | undefined) => ReactNode;
}

const COLUMNS = ['colIssueDate', 'colChequeDate', 'colBank', 'colChequeNo', 'colPayee', 'colAmount', 'colStatusAction'];
const keepEnter = (e: KeyboardEvent) => {
  if (e.key === 'Enter') e.stopPropagation();
};

export default function ChequeRecordsTab(p: ChequeRecordsTabProps) {
  const { t, rows } = p;
  const scrollRef = useRef<HTMLDivElement>(null);
  const view = useVirtualRows(scrollRef, rows.length);
  const now = Date.now();
  const struck = (cancelled: boolean) => (cancelled ? { textDecoration: 'line-through' } : undefined);

  return (
    <div className="rpt-tab-body">
      <div className="rpt-filter">
        <span>{t('filterFrom')}</span>
        <div className="rpt-date" onKeyDown={keepEnter}>
          <CustomDatePicker value={p.from} onChange={p.onFrom} t={t} />
        </div>
        <span>{t('filterTo')}</span>
        <div className="rpt-date" onKeyDown={keepEnter}>
          <CustomDatePicker value={p.to} onChange={p.onTo} t={t} />
        </div>
        <div className="rpt-search">
          <input type="text" value={p.search} placeholder={t('chequeSearchPlaceholder')} aria-label={t('chequeSearchPlaceholder')} onChange={(e) => p.onSearch(e.target.value)} />
          {p.search && (
            <button type="button" className="rpt-search-clear" aria-label={t('clear')} title={t('clear')} onClick={() => p.onSearch('')}>
              ✕
            </button>
          )}
        </div>
        <button type="button" className="ui-btn ui-btn--neutral" onClick={p.onReset}>
          {t('btnReset')}
        </button>
      </div>
      <div className="rpt-table-wrap" ref={scrollRef} data-testid="reports-table-scroll">
        <table className="rpt-table">
          <thead>
            <tr>
              {COLUMNS.map((key) => (
                <th key={key} className={key === 'colAmount' ? 'rpt-num' : key === 'colStatusAction' ? 'rpt-center' : undefined}>
                  {t(key)}
                </th>
              ))}
            </tr>
          </thead>
          <VirtualTableBody view={view} cols={COLUMNS.length} count={rows.length} emptyText={t('noChequeRecords')} emptyClassName="rpt-empty">
            {rows.slice(view.start, view.end).map((row) => {
              const cancelled = !!row.isCancelled;
              return (
                <tr key={row.id} data-vrow="" className={cancelled ? 'rpt-row-cancelled' : undefined}>
                  <td>{shortDate(issueDateOf(row))}</td>
                  <td>{shortDate(row.date)}</td>
                  <td title={row.bank}>{row.bank}</td>
                  <td style={struck(cancelled)}>{row.chequeNo}</td>
                  <td title={row.payee} style={struck(cancelled)}>
                    {row.payee}
                  </td>
                  <td className="rpt-num" style={struck(cancelled)}>
                    {formatAmount(row.amount)}
                  </td>
                  <td className="rpt-center">
                    {cancelled ? (
                      <span className="rpt-status-cancelled">{t('statusCancelled')}</span>
                    ) : (
                      <div className="rpt-actions">
                        <button type="button" className="rpt-act rpt-act--cancel" title={t('cancelChequeTooltip')} aria-label={t('cancelChequeTooltip')} onClick={() => p.onCancel(row)}>
                          <BanIcon size={15} />
                        </button>
                        {p.rowActions?.(row, p.vouchers[String(row.id)])}
                        {withinDeleteWindow(row, now) && (
                          <button type="button" className="rpt-act rpt-act--delete" title={t('deleteChequeTooltip')} aria-label={t('deleteChequeTooltip')} onClick={() => p.onDelete(row)}>
                            <TrashIcon size={15} />
                          </button>
                        )}
                      </div>
                    )}
                  </td>
                </tr>
              );
            })}
          </VirtualTableBody>
        </table>
      </div>
    </div>
  );
}
