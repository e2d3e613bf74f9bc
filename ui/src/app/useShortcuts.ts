// The window's keyboard: Escape for the top-most popup or page, the Alt shortcuts, Ctrl+Enter
// to print, no reload or developer tools, and no stray Enter on the bare page.
import { useEffect, useRef } from 'react';

export interface ShortcutActions {
  popupShown: () => boolean;
  // Escape with a popup: its cancel action (if any), then close it.
  cancelPopup: () => void;
  guideOpen: boolean;
  legalOpen: boolean;
  closeGuide: () => void;
  closeLegal: () => void;
  // Settings, reports, legal notice, user guide, popup or printer wizard open.
  blockingOpen: boolean;
  print: () => void;
  focusDate: () => void;
  focusPayee: () => void;
  focusAmount: () => void;
  focusBank: () => void;
  focusDirectOrders: () => void;
  clearForm: () => void;
  openSettings: () => void;
  openReports: () => void;
  openGuide: () => void;
  openLegal: () => void;
}

const bareTargets = new Set(['BODY', 'HTML', 'MAIN', 'SECTION']);
const blockedKeys = (e: KeyboardEvent) => {
  const key = e.key.toLowerCase();
  if (e.key === 'F5' || e.key === 'F12') return true;
  if (e.ctrlKey && !e.shiftKey && (key === 'r' || key === 'u')) return true;
  return e.ctrlKey && e.shiftKey && (key === 'i' || key === 'j' || key === 'c');
};

export function handleShortcutKey(e: KeyboardEvent, a: ShortcutActions): void {
  if (document.querySelector('.psw-overlay')) {
    if (blockedKeys(e)) e.preventDefault();
    return;
  }
  if (e.key === 'Escape') {
    if (a.popupShown()) {
      // Only the popup closes, not the dialog under it.
      e.preventDefault();
      e.stopPropagation();
      a.cancelPopup();
      return;
    }
    if (a.guideOpen) a.closeGuide();
    else if (a.legalOpen) a.closeLegal();
  }
  if (a.blockingOpen || a.popupShown()) {
    if (blockedKeys(e)) e.preventDefault();
    return;
  }
  if (e.key === 'Enter' && !e.altKey && !e.ctrlKey && !e.shiftKey && !e.metaKey) {
    const active = document.activeElement;
    if (!active || active === document.body || bareTargets.has(active.tagName)) {
      e.preventDefault();
      e.stopPropagation();
      return;
    }
  }
  const key = e.key.toLowerCase();
  const alt: Record<string, () => void> = {
    d: a.focusDate,
    p: a.focusPayee,
    a: a.focusAmount,
    b: a.focusBank,
    o: a.focusDirectOrders,
    c: a.clearForm,
    s: a.openSettings,
    r: a.openReports,
    u: a.openGuide,
    l: a.openLegal,
  };
  let action: (() => void) | undefined;
  if (e.ctrlKey && !e.altKey && e.key === 'Enter') action = a.print;
  else if (e.altKey && !e.ctrlKey && !e.metaKey) action = alt[key] ?? alt[e.code?.replace(/^Key/, '').toLowerCase()];
  if (action) {
    e.preventDefault();
    e.stopPropagation();
    action();
    return;
  }
  if (blockedKeys(e)) e.preventDefault();
}

export function useShortcuts(actions: ShortcutActions) {
  const latest = useRef(actions);
  latest.current = actions;
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => handleShortcutKey(e, latest.current);
    const noMenu = (e: Event) => e.preventDefault();
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('contextmenu', noMenu, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('contextmenu', noMenu, true);
    };
  }, []);
}
