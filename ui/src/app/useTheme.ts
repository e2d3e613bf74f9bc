// Light or dark, stored in the setting "app_theme" and shown by the root class "dark".
import { useCallback, useEffect, useState } from 'react';
import { invoke } from '../shell/invoke';

const apply = (dark: boolean) => document.documentElement.classList.toggle('dark', dark);

export function useTheme() {
  const [dark, setDark] = useState(false);

  useEffect(() => {
    let alive = true;
    invoke('get_app_setting', { key: 'app_theme', defaultVal: 'light' }).then(
      (value) => {
        if (!alive) return;
        setDark(value === 'dark');
        apply(value === 'dark');
      },
      (e) => console.error('Failed to load theme from SQLite:', e),
    );
    return () => {
      alive = false;
    };
  }, []);

  const toggleTheme = useCallback(() => {
    setDark((was) => {
      const next = !was;
      apply(next);
      invoke('save_app_setting', { key: 'app_theme', value: next ? 'dark' : 'light' }).catch((e) =>
        console.error('Failed to save theme in SQLite:', e),
      );
      return next;
    });
  }, []);

  return { dark, toggleTheme };
}
