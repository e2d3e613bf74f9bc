// While a dialog is open the window behind it is inert and Tab stays inside the top-most dialog.
import { useEffect } from 'react';

const BACKGROUND = ['.titlebar', '.sub-header', '.content', '.app-footer'];
const DIALOGS = ['.modal-overlay', '.modal-content', '.custom-popup-overlay', '.settings-modal', '.reports-modal', '.psw-overlay'];
const FOCUSABLE = 'button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), a[href], [tabindex]';
const FIRST_ORDER = ['input:not([disabled])', 'button:not([disabled])', 'select:not([disabled])', 'textarea:not([disabled])', 'a[href]', '[tabindex]:not([tabindex="-1"])'];
export const DIALOG_FOCUS_DELAY_MS = 60;

const zIndexOf = (el: Element) => {
  const z = Number.parseInt(getComputedStyle(el).zIndex, 10);
  return Number.isFinite(z) ? z : 0;
};

export function topDialog(): HTMLElement | null {
  let best: HTMLElement | null = null;
  let bestZ = -Infinity;
  for (const el of document.querySelectorAll<HTMLElement>(DIALOGS.join(', '))) {
    const z = zIndexOf(el);
    if (z >= bestZ) {
      best = el;
      bestZ = z;
    }
  }
  return best;
}

const usable = (el: HTMLElement) => {
  if (el.getAttribute('tabindex') === '-1') return false;
  if (el.closest('[inert]')) return false;
  const style = getComputedStyle(el);
  return style.display !== 'none' && style.visibility !== 'hidden';
};

export function focusablesIn(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(usable);
}

export function trapTab(e: KeyboardEvent): void {
  if (e.key !== 'Tab') return;
  const dialog = topDialog();
  if (!dialog) return;
  const items = focusablesIn(dialog);
  e.preventDefault();
  if (!items.length) return;
  const active = document.activeElement as HTMLElement | null;
  const index = active ? items.indexOf(active) : -1;
  if (index < 0 || !dialog.contains(active)) items[0].focus();
  else if (e.shiftKey) items[(index - 1 + items.length) % items.length].focus();
  else items[(index + 1) % items.length].focus();
}

// `openKey` names the set of open dialogs; empty when none is open.
export function useFocusTrap(openKey: string) {
  useEffect(() => {
    if (!openKey) return;
    const background = BACKGROUND.flatMap((s) => [...document.querySelectorAll<HTMLElement>(s)]);
    for (const el of background) el.setAttribute('inert', '');
    window.addEventListener('keydown', trapTab, true);
    const timer = window.setTimeout(() => {
      const dialog = topDialog();
      if (!dialog || dialog.contains(document.activeElement)) return;
      for (const selector of FIRST_ORDER) {
        const first = [...dialog.querySelectorAll<HTMLElement>(selector)].find(usable);
        if (first) {
          first.focus();
          return;
        }
      }
    }, DIALOG_FOCUS_DELAY_MS);
    return () => {
      window.removeEventListener('keydown', trapTab, true);
      window.clearTimeout(timer);
      for (const el of background) el.removeAttribute('inert');
    };
  }, [openKey]);
}
