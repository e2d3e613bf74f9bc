// The print button and its small menu (print with the dialog, printer setup).
import { useEffect, useRef, useState } from 'react';
import type { CSSProperties, KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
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

interface MenuPlace {
  direction: 'up' | 'down';
  style: CSSProperties;
}

// The button row clips what overflows it, so the menu lives in the body, fixed beside the
// button pair: right edges aligned, above it or below it.
function menuPlace(pair: HTMLElement | null): MenuPlace {
  const rect = pair?.getBoundingClientRect();
  if (!rect) return { direction: 'down', style: {} };
  const below = window.innerHeight - rect.bottom;
  const right = Math.max(0, window.innerWidth - rect.right);
  return below < MENU_ROOM_PX
    ? { direction: 'up', style: { position: 'fixed', right, bottom: window.innerHeight - rect.top + 4 } }
    : { direction: 'down', style: { position: 'fixed', right, top: rect.bottom + 4 } };
}

export default function PrintButton({ t, summary, onPrint, onPrinterSetup }: PrintButtonProps) {
  const [menu, setMenu] = useState<MenuPlace | null>(null);
  const pairRef = useRef<HTMLDivElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!menu) return;
    const onPress = (e: MouseEvent) => {
      const target = e.target as Node;
      if (!pairRef.current?.contains(target) && !menuRef.current?.contains(target)) setMenu(null);
    };
    // Placed once when opened; a window that changes size would leave it astray.
    const onResize = () => setMenu(null);
    const onKey = (e: globalThis.KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        setMenu(null);
      }
    };
    document.addEventListener('mousedown', onPress);
    window.addEventListener('keydown', onKey);
    window.addEventListener('resize', onResize);
    return () => {
      document.removeEventListener('mousedown', onPress);
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('resize', onResize);
    };
  }, [menu]);

  const toggleMenu = () => {
    setMenu(menu ? null : menuPlace(pairRef.current));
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
      {menu &&
        createPortal(
          <div ref={menuRef} className={`print-menu print-menu--${menu.direction}`} role="menu" style={menu.style}>
            <div className="print-menu-item" {...item(() => onPrint(true))}>
              <div className="print-menu-label">{t('printWithDialog')}</div>
              <div className="print-menu-hint">{t('printWithDialogHint')}</div>
            </div>
            <div className="print-menu-item" {...item(onPrinterSetup)}>
              <div className="print-menu-label">{t('printerSetupMenu')}</div>
              <div className="print-menu-hint">{t('printerSetupMenuHint')}</div>
            </div>
            <div className="print-menu-foot">{`${t('printingTo')}: ${summary}`}</div>
          </div>,
          document.body,
        )}
    </div>
  );
}
