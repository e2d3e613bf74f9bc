// "Cheque & Payee Management": the register with its filters, totals, cancel and the PIN-guarded
// delete of a fresh misprint; and the saved payees as cards, removable under the PIN.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { ReactNode } from 'react';
import { localDateString, type ChequeRow } from '../app/chequeForm';
import type { ReportsModalProps } from '../app/dialogs';
import { translateText } from '../i18n';
import { pinErrorMessage } from '../pin/pinErrors';
import { useMasterPin } from '../pin/useMasterPin';
import { invoke } from '../shell/invoke';
import { perfMarkAfterPaint } from '../shell/perf';
import { useVoucherSlots } from '../vouchers';
import ChequeRecordsTab from './ChequeRecordsTab';
import PinPrompt from './PinPrompt';
import {
  cardTotals,
  deleteErrorMessage,
  filterCards,
  filterRows,
  formatAmount,
  loadPayeeNames,
  payeeCards,
  payeeKeyOf,
  readStats,
  rowTotals,
  withinDeleteWindow,
  type PayeeBankStat,
  type Vouchers,
} from './reportsData';
import SavedPayeesTab from './SavedPayeesTab';
import './reports.css';

export const TICK_MS = 10_000;
export const ALL_FROM = '2000-01-01';

type Tab = 'cheques' | 'payees';
interface PinAsk<T> {
  target: T;
  pin: string;
  error: string;
  busy: boolean;
}

const EMPTY: string[] = [];

export default function ReportsModal({
  t = translateText,
  chequeDataVersion = 0,
  onClose,
  onPopup,
  onRefreshRecords,
  onUpdatePayees,
  onDeleteCheque,
  savedPayeesProp = EMPTY,
  logo = '',
  slots: slotsProp,
}: ReportsModalProps) {
  const [tab, setTab] = useState<Tab>('cheques');
  const [from, setFrom] = useState(() => localDateString());
  const [to, setTo] = useState(() => localDateString());
  const [search, setSearch] = useState('');
  const [payeeSearch, setPayeeSearch] = useState('');
  const [rows, setRows] = useState<ChequeRow[]>([]);
  const [stats, setStats] = useState<PayeeBankStat[]>([]);
  const [names, setNames] = useState<string[]>([]);
  const [vouchers, setVouchers] = useState<Vouchers>({});
  const [deleting, setDeleting] = useState<PinAsk<ChequeRow> | null>(null);
  const [removing, setRemoving] = useState<PinAsk<string> | null>(null);
  const [, setTick] = useState(0);

  const pinSaved = useCallback(() => onPopup({ type: 'success', title: t('pinSavedTitle'), message: t('pinSavedMsg') }), [onPopup, t]);
  const masterPin = useMasterPin(t, pinSaved);
  // The voucher actions, the PDF buttons and the voucher dialogs, unless the host brings its own.
  const voucherUi = useVoucherSlots({
    t,
    logo,
    onPopup,
    vouchers,
    onVoucherSaved: (id, v) => setVouchers((m) => ({ ...m, [String(id)]: { ...v } })),
  });
  const slots = slotsProp ?? voucherUi.slots;

  // Rows of the chosen dates; a reply overtaken by a newer request is dropped.
  const rowRound = useRef(0);
  const readyMarked = useRef(false);
  // The payee queries wait for the first rows: over a large register they would otherwise hold
  // the database while the rows the clerk opened the dialog for are still coming.
  const [firstRowsDone, setFirstRowsDone] = useState(false);
  useEffect(() => {
    const mine = ++rowRound.current;
    invoke('get_cheques_range', { from: from || null, to: to || null })
      .then(
        (answer) => {
          if (mine !== rowRound.current) return;
          setRows(Array.isArray(answer) ? (answer as ChequeRow[]) : []);
          if (!readyMarked.current) {
            readyMarked.current = true;
            void perfMarkAfterPaint('reports-ready');
          }
          if (from === ALL_FROM) void perfMarkAfterPaint('reports-all-ready');
        },
        (e) => console.error('Reports cheque load error:', e),
      )
      .finally(() => setFirstRowsDone(true));
  }, [from, to, chequeDataVersion]);

  useEffect(() => {
    if (!firstRowsDone) return;
    invoke('get_payee_bank_stats', {}).then(
      (answer) => setStats(readStats(answer)),
      (e) => console.error('Payee stats load error:', e),
    );
  }, [chequeDataVersion, firstRowsDone]);

  useEffect(() => {
    invoke('get_vouchers', {}).then(
      (answer) => {
        if (answer && typeof answer === 'object' && !Array.isArray(answer)) setVouchers(answer as Vouchers);
      },
      (e) => console.error('Failed to load saved vouchers:', e),
    );
  }, []);

  const nameRound = useRef(0);
  useEffect(() => {
    if (!firstRowsDone) return;
    const mine = ++nameRound.current;
    void loadPayeeNames().then((list) => mine === nameRound.current && setNames(list));
  }, [chequeDataVersion, savedPayeesProp, firstRowsDone]);

  // The delete window is re-checked every 10 seconds.
  useEffect(() => {
    const timer = window.setInterval(() => setTick((n) => n + 1), TICK_MS);
    return () => window.clearInterval(timer);
  }, []);

  // One Escape closes one layer. Layers above this dialog (the PIN dialog, a popup, an open date
  // picker, the voucher dialogs) take the key first and mark it handled.
  const layers = useRef({ deleting, removing, onClose, slots });
  layers.current = { deleting, removing, onClose, slots };
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      const l = layers.current;
      if (l.slots?.escapeLayer?.()) return;
      e.preventDefault();
      if (l.deleting) setDeleting(null);
      else if (l.removing) setRemoving(null);
      else l.onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const filtered = useMemo(() => filterRows(rows, from, to, search, vouchers), [rows, from, to, search, vouchers]);
  const totals = useMemo(() => rowTotals(filtered), [filtered]);
  const cards = useMemo(() => filterCards(payeeCards(names, stats), payeeSearch), [names, stats, payeeSearch]);
  const payeeTotals = useMemo(() => cardTotals(cards), [cards]);

  const cancelling = useRef(false);
  const askCancel = (row: ChequeRow) => {
    const number = ` (${t('colChequeNo')}: ${row.chequeNo})`;
    cancelling.current = false;
    onPopup({
      type: 'confirm',
      title: t('cancelChequeConfirmTitle'),
      message: `${t('confirmCancelChequeMsg')}${number}`,
      confirmText: t('btnConfirmCancel'),
      cancelText: t('btnKeepCheque'),
      onCancel: () => onPopup(null),
      onConfirm: async () => {
        // Enter may confirm twice in a row; the register is changed once.
        if (cancelling.current) return;
        cancelling.current = true;
        onPopup(null);
        try {
          await invoke('update_cheque_status', { id: row.id, isCancelled: true });
          setRows((list) => list.map((r) => (r.id === row.id ? { ...r, isCancelled: true } : r)));
          onRefreshRecords();
          onPopup({ type: 'success', title: t('chequeCancelledTitle'), message: `${t('chequeCancelledMsg')}${` (${row.chequeNo})`}` });
        } catch (e) {
          console.error('Cancel cheque error:', e);
          onPopup({ type: 'error', title: t('saveErrorTitle'), message: t('cancelChequeDbError') });
        }
      },
    });
  };

  const askDelete = (row: ChequeRow) => void masterPin.ensureSet(() => setDeleting({ target: row, pin: '', error: '', busy: false }));

  const confirmDelete = async () => {
    if (!deleting || deleting.busy) return;
    const row = deleting.target;
    const pin = deleting.pin.trim();
    if (!withinDeleteWindow(row)) return setDeleting({ ...deleting, error: t('deleteExpiredError') });
    if (!pin) return setDeleting({ ...deleting, error: deleteErrorMessage('ERR_PIN_REQUIRED', t) });
    setDeleting({ ...deleting, busy: true, error: '' });
    try {
      const ok = onDeleteCheque ? await onDeleteCheque(row, pin) : (await invoke('delete_cheque_secure', { id: row.id, pin }), true);
      if (!ok) {
        setDeleting((d) => d && { ...d, busy: false, error: t('deleteChequeDbError') });
        return;
      }
      setRows((list) => list.filter((r) => r.id !== row.id));
      setDeleting(null);
      onRefreshRecords();
      onPopup({ type: 'success', title: t('chequeDeletedTitle'), message: t('chequeDeletedMsg', { chequeNo: row.chequeNo }) });
      void masterPin.afterSuccess(pin);
    } catch (e) {
      console.error('Secure delete error:', e);
      setDeleting((d) => d && { ...d, busy: false, error: deleteErrorMessage(e, t) });
    }
  };

  const askRemove = (name: string) => void masterPin.ensureSet(() => setRemoving({ target: name, pin: '', error: '', busy: false }));

  const confirmRemove = async () => {
    if (!removing || removing.busy) return;
    const name = removing.target;
    const pin = removing.pin.trim();
    if (!pin) return setRemoving({ ...removing, error: t('enterMasterPinError') });
    setRemoving({ ...removing, busy: true, error: '' });
    try {
      await invoke('delete_saved_payee', { name, pin });
      const key = payeeKeyOf(name);
      setNames((list) => list.filter((n) => payeeKeyOf(n) !== key));
      // The main window keeps only the saved names; the list shown here also holds used ones.
      onUpdatePayees(savedPayeesProp.filter((n) => payeeKeyOf(n) !== key));
      setRemoving(null);
      onPopup({ type: 'success', title: t('payeeRemovedTitle'), message: t('payeeRemovedMsg', { name }) });
      void masterPin.afterSuccess(pin);
    } catch (e) {
      console.error('Delete payee error:', e);
      setRemoving((r) => r && { ...r, busy: false, error: pinErrorMessage(e, t) ?? t('deletePayeeError') });
    }
  };

  const tabButton = (id: Tab, label: string, count: number) => (
    <button type="button" role="tab" aria-selected={tab === id} className={`rpt-tab${tab === id ? ' rpt-tab--active' : ''}`} onClick={() => setTab(id)}>
      {label}
      <span className="rpt-badge">{count}</span>
    </button>
  );

  let footer: ReactNode;
  if (tab === 'cheques') {
    footer = (
      <>
        <div className="rpt-totals">
          <span>
            {t('lblChequesCount')} <b>{totals.count}</b>
          </span>
          <span>
            {t('lblCancelledCount')} <b>{totals.cancelledCount}</b>
          </span>
          <span>
            {t('lblActiveTotal')} <b className="rpt-active">Rs. {formatAmount(totals.activeAmount)}</b>
          </span>
          <span>
            {t('lblCancelledTotal')} <b className="rpt-cancelled">Rs. {formatAmount(totals.cancelledAmount)}</b>
          </span>
        </div>
        <div className="rpt-footer-actions">{slots?.chequeFooter?.(filtered, { from, to })}</div>
      </>
    );
  } else {
    footer = (
      <>
        <div className="rpt-totals">
          <span>
            {t('lblSavedPayeesCount')} <b>{payeeTotals.payees}</b>
          </span>
          <span>
            {t('lblTotalCheques')} <b>{payeeTotals.cheques}</b>
          </span>
          <span>
            {t('lblTotalPaidToPayees')} <b className="rpt-active">Rs. {formatAmount(payeeTotals.amount)}</b>
          </span>
        </div>
        <div className="rpt-footer-actions">{slots?.payeeFooter?.(cards)}</div>
      </>
    );
  }

  return (
    <div className="modal-overlay rpt-overlay">
      <div className="reports-modal" role="dialog" aria-modal="true" aria-label={t('reportsModalTitle')}>
        <div className="rpt-header">
          <h2>{t('reportsModalTitle')}</h2>
          <button type="button" className="rpt-close" aria-label={t('btnClose')} title={t('btnClose')} onClick={onClose}>
            ✕
          </button>
        </div>
        <div className="rpt-tabs" role="tablist">
          {tabButton('cheques', t('tabChequeRecords'), filtered.length)}
          {tabButton('payees', t('tabSavedPayees'), cards.length)}
        </div>
        <div className="rpt-content">
          {tab === 'cheques' ? (
            <ChequeRecordsTab
              t={t}
              rows={filtered}
              vouchers={vouchers}
              from={from}
              to={to}
              search={search}
              onFrom={setFrom}
              onTo={setTo}
              onSearch={setSearch}
              onReset={() => {
                setFrom('');
                setTo('');
                setSearch('');
              }}
              onCancel={askCancel}
              onDelete={askDelete}
              rowActions={slots?.rowActions}
            />
          ) : (
            <SavedPayeesTab t={t} cards={cards} search={payeeSearch} onSearch={setPayeeSearch} onRemove={askRemove} />
          )}
        </div>
        <div className="rpt-footer">{footer}</div>
      </div>
      {voucherUi.dialogs}

      {deleting && (
        <PinPrompt
          t={t}
          title={t('deleteChequeModalTitle', { chequeNo: deleting.target.chequeNo })}
          pin={deleting.pin}
          error={deleting.error}
          busy={deleting.busy}
          masterPin={masterPin}
          onPin={(pin) => setDeleting((d) => d && { ...d, pin, error: '' })}
          onConfirm={() => void confirmDelete()}
          onCancel={() => setDeleting(null)}
        >
          {t('deleteChequeModalDesc')}
        </PinPrompt>
      )}
      {removing && (
        <PinPrompt
          t={t}
          title={t('deletePayeeConfirmTitle')}
          pin={removing.pin}
          error={removing.error}
          busy={removing.busy}
          masterPin={masterPin}
          onPin={(pin) => setRemoving((r) => r && { ...r, pin, error: '' })}
          onConfirm={() => void confirmRemove()}
          onCancel={() => setRemoving(null)}
        >
          {t('deletePayeeConfirmMsg', { name: removing.target })}
        </PinPrompt>
      )}
      {masterPin.dialog}
    </div>
  );
}
