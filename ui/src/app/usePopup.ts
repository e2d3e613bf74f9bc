// The main window's one popup, and its own Enter handling for confirmations.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { PopupRequest } from '../shell/CustomPopup';

export const CONFIRM_ENTER_ARM_MS = 120;

export interface PopupControl {
  popup: PopupRequest | null;
  showPopup: (request: PopupRequest) => void;
  closePopup: () => void;
  // The request shown right now (for async flows that must not overwrite a newer popup).
  currentPopup: () => PopupRequest | null;
}

export function usePopup(): PopupControl {
  const [popup, setPopup] = useState<PopupRequest | null>(null);
  const current = useRef<PopupRequest | null>(null);

  const showPopup = useCallback((request: PopupRequest) => {
    current.current = request;
    setPopup(request);
  }, []);
  const closePopup = useCallback(() => {
    current.current = null;
    setPopup(null);
  }, []);

  // An Enter from the moment the confirmation appeared (the one that opened it) is not an answer.
  useEffect(() => {
    if (!popup || popup.type !== 'confirm') return;
    const shownAt = performance.now();
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Enter') return;
      if (performance.now() - shownAt < CONFIRM_ENTER_ARM_MS) return;
      // Enter on a button is that button's answer: on Cancel or Later it must never confirm.
      if (document.activeElement instanceof HTMLButtonElement) return;
      e.preventDefault();
      e.stopPropagation();
      popup.onConfirm?.();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [popup]);

  return { popup, showPopup, closePopup, currentPopup: () => current.current };
}
