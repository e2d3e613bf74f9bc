// The frameless window's own title bar: window operations through the shell, and whether the
// window is maximized (asked at start and after every resize of the page).
import { useCallback, useEffect, useState } from 'react';
import { appWindow } from '../shell/native';

const logged = (what: string) => (e: unknown) => console.error(`Window ${what} failed:`, e);

export function useWindowFrame() {
  const [maximized, setMaximized] = useState(false);

  const refresh = useCallback(() => {
    appWindow.isMaximized().then((m) => setMaximized(m === true), logged('state'));
  }, []);

  useEffect(() => {
    refresh();
    // The page's viewport follows the window, so its resize covers maximize and restore too.
    window.addEventListener('resize', refresh);
    return () => window.removeEventListener('resize', refresh);
  }, [refresh]);

  return {
    maximized,
    minimize: () => void appWindow.minimize().catch(logged('minimize')),
    toggleMaximize: () => void appWindow.toggleMaximize().then(refresh, logged('maximize')),
    close: () => void appWindow.close().catch(logged('close')),
    startDragging: () => void appWindow.startDragging().catch(logged('drag')),
  };
}
