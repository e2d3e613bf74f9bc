// The print button and its small menu (print with the dialog, printer setup).
import { useEffect, useRef, useState } from 'react';
import type { KeyboardEvent } from 'react';
import type { TFunction } from '../i18n';
import { FIELD_IDS } from './formFocus';
import { ChevronIcon, ReturnIcon } from './icons';

export const MENU_ROOM_PX = 260;

export interface PrintButtonProps {
  t: TFunction;
  summary: string;
  onPrint: (forceDialog: boolean) => void;
  onPrinterSetup: () => void;
}

export default function PrintButton({ t, summary, onPrint, onPrinterSetup }: PrintButtonProps) {
  const [menu, setMenu] = useState<null | 'up' | 'down'>(null);
  const pairRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!menu) return;
    const onPress = (e: MouseEvent) => {
      if (!pairRef.current?.contains(e.target as Node)) setMenu(null);
    };
    const onKey = (e: globalThis.KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        setMenu(null);
      }
    };
    document.addEventListener('mousedown', onPress);
    window.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      window.removeEventListener('keydown', onKey);
    };
  }, [menu]);

  const toggleMenu = () => {
    if (menu) return setMenu(null);
    const rect = pairRef.current?.getBoundingClientRect();
    const below = rect ? window.innerHeight - rect.bottom : Infinity;
    setMenu(below < MENU_ROOM_PX ? 'up' : 'down');
  };
  const item = (action: () => void) => ({
    role: 'menuitem',
    tabIndex: 0,
    onClick: () => {
      setMenu(null);
      action();
    },
    onKeyDown: (e: KeyboardEvent) => {
      if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        e.stopPropagation();
        setMenu(null);
        action();
      }
    },
  });

  return (
    <div className="print-btn-pair" ref={pairRef} style={{ position: 'relative' }}>
      <button type="button" id={FIELD_IDS.printButton} className="ui-btn ui-btn--primary print-cheque-btn" onClick={() => onPrint(false)}>
        {t('printCheque')}
        <span className="key-badge" aria-hidden="true">
          <ReturnIcon size={12} />
        </span>
      </button>
      <button type="button" className="ui-btn ui-btn--primary print-more-btn" title={t('printMoreOptions')} aria-haspopup="menu" aria-expanded={!!menu} onClick={toggleMenu}>
        <ChevronIcon size={14} />
      </button>
      {menu && (
        <div className={`print-menu print-menu--${menu}`} role="menu">
          <div className="print-menu-item" {...item(() => onPrint(true))}>
            <div className="print-menu-label">{t('printWithDialog')}</div>
            <div className="print-menu-hint">{t('printWithDialogHint')}</div>
          </div>
          <div className="print-menu-item" {...item(onPrinterSetup)}>
            <div className="print-menu-label">{t('printerSetupMenu')}</div>
            <div className="print-menu-hint">{t('printerSetupMenuHint')}</div>
          </div>
          <div className="print-menu-foot">{`${t('printingTo')}: ${summary}`}</div>
        </div>
      )}
    </div>
  );
}
