// A bare main-window frame built from the shared widgets; App renders it until the real
// main window takes its place.
import { useMemo, useState } from 'react';
import { applyUiLanguage, translatorFor, uiLanguages, type Language } from '../i18n';
import CustomSelect from './CustomSelect';
import ErrorBoundary from './ErrorBoundary';
import ShortcutsModal from './ShortcutsModal';
import { KeyboardIcon } from './icons';

const LANGUAGE_OPTIONS = uiLanguages.map((l) => ({ value: l.code, label: l.name }));

export default function ShellPreview() {
  const [lang, setLang] = useState<Language>('en');
  const [shortcuts, setShortcuts] = useState(false);
  const t = useMemo(() => translatorFor(lang), [lang]);

  return (
    <div className="shell-preview">
      <header className="shell-preview-bar">
        <strong className="shell-preview-name">Vesk</strong>
        <div className="shell-preview-tools">
          <CustomSelect
            value={lang}
            options={LANGUAGE_OPTIONS}
            onChange={(code) => setLang(applyUiLanguage(code))}
            className="shell-preview-lang"
            t={t}
          />
          <button type="button" className="ui-btn ui-btn--neutral" onClick={() => setShortcuts(true)}>
            <KeyboardIcon />
            {t('shortcutsTitle')}
          </button>
        </div>
      </header>
      {shortcuts && (
        <ErrorBoundary name="ShortcutsModal" t={t} onClose={() => setShortcuts(false)}>
          <ShortcutsModal t={t} onClose={() => setShortcuts(false)} />
        </ErrorBoundary>
      )}
    </div>
  );
}
