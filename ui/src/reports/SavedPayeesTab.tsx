// The saved payees tab: one card per payee with its cheques, amount and per-bank breakdown.
import type { TFunction } from '../i18n';
import { TrashIcon } from './icons';
import { formatAmount, formatPillAmount, type PayeeCard } from './reportsData';

export interface SavedPayeesTabProps {
  t: TFunction;
  cards: readonly PayeeCard[];
  search: string;
  onSearch: (text: string) => void;
  onRemove: (name: string) => void;
}

export default function SavedPayeesTab({ t, cards, search, onSearch, onRemove }: SavedPayeesTabProps) {
  return (
    <div className="rpt-tab-body">
      <div className="rpt-filter">
        <div className="rpt-search rpt-search--payees">
          <input type="text" value={search} placeholder={t('payeeSearchPlaceholder')} aria-label={t('payeeSearchPlaceholder')} onChange={(e) => onSearch(e.target.value)} />
          {search && (
            <button type="button" className="rpt-search-clear" aria-label={t('clear')} title={t('clear')} onClick={() => onSearch('')}>
              ✕
            </button>
          )}
        </div>
        <button type="button" className="ui-btn ui-btn--neutral" onClick={() => onSearch('')}>
          {t('btnReset')}
        </button>
      </div>
      <div className="rpt-cards-wrap">
        {cards.length === 0 ? (
          <div className="rpt-empty">{t('noSavedPayeesFound')}</div>
        ) : (
          <div className="rpt-cards">
            {cards.map((card) => {
              const banks = Object.entries(card.bankBreakdown);
              return (
                <div className="rpt-card" key={card.name} data-testid="payee-card">
                  <div className="rpt-card-head">
                    <span className="rpt-avatar">{card.name.charAt(0).toUpperCase()}</span>
                    <div className="rpt-card-name">
                      <div className="rpt-name" title={card.name}>
                        {card.name}
                      </div>
                      <span className="rpt-card-badge">
                        {card.activeCount} {t('chqsIssued')}
                        {card.cancelledCount > 0 && ` (${card.cancelledCount} ${t('cancelledBadge')})`}
                      </span>
                    </div>
                    <button
                      type="button"
                      className="rpt-act rpt-act--delete"
                      title={`${t('deletePayeeTooltip')} (${card.name})`}
                      aria-label={`${t('deletePayeeTooltip')} (${card.name})`}
                      onClick={() => onRemove(card.name)}
                    >
                      <TrashIcon size={15} />
                    </button>
                  </div>
                  <div className="rpt-card-total">
                    {t('lblTotalAmountPaid')} <b>Rs. {formatAmount(card.totalAmount)}</b>
                  </div>
                  <div className="rpt-card-banks">
                    <span className="rpt-card-label">{t('lblBanksBreakdown')}</span>
                    {banks.length === 0 ? (
                      <span className="rpt-none">{t('noActiveChequesIssued')}</span>
                    ) : (
                      <div className="rpt-pills">
                        {banks.map(([bank, b]) => (
                          <span className="rpt-pill" key={bank} title={t('bankPillTooltip', { bank, count: b.count })}>
                            {bank} {b.count} {t('lblChqShort')} · Rs. {formatPillAmount(b.amount)}
                          </span>
                        ))}
                      </div>
                    )}
                  </div>
                </div>
              );
            })}
          </div>
        )}
      </div>
    </div>
  );
}
