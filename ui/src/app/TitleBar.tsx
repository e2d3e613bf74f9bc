// The page's own title bar in the frameless window.
import type { MouseEvent } from 'react';
import { uiLanguages, type TFunction } from '../i18n';
import CustomSelect from '../shell/CustomSelect';
import { CloseXIcon, GearIcon, MaximizeIcon, MinimizeIcon, MoonIcon, RefreshIcon, RestoreIcon, SunIcon } from './icons';
import { PRODUCT_NAME } from './maker';

export interface TitleBarProps {
  t: TFunction;
  language: string;
  onLanguage: (code: string) => void;
  dark: boolean;
  onToggleTheme: () => void;
  onSettings: () => void;
  updateAvailable: boolean;
  percent: number | null;
  onCheckUpdates: () => void;
  maximized: boolean;
  onMinimize: () => void;
  onToggleMaximize: () => void;
  onClose: () => void;
  onStartDrag: () => void;
}

const languageOptions = uiLanguages.map((l) => ({ value: l.code, label: l.name }));

export default function TitleBar(p: TitleBarProps) {
  // A press on the bar itself (not on one of its controls) moves the window.
  const onMouseDown = (e: MouseEvent) => {
    if (e.button !== 0 || e.detail > 1) return;
    if ((e.target as HTMLElement).closest('.top-actions')) return;
    p.onStartDrag();
  };
  const onDoubleClick = (e: MouseEvent) => {
    if ((e.target as HTMLElement).closest('.top-actions')) return;
    p.onToggleMaximize();
  };
  const updateTip = p.percent !== null ? p.t('updateDownloadingTitleShort', { percent: `${p.percent}%` }) : p.t('checkUpdateTooltip');
  return (
    <div className="titlebar" data-drag-region onMouseDown={onMouseDown} onDoubleClick={onDoubleClick}>
      <div className="titlebar-brand" data-drag-region>
        {PRODUCT_NAME}
      </div>
      <div className="top-actions">
        <CustomSelect className="custom-lang-select" value={p.language} options={languageOptions} onChange={p.onLanguage} t={p.t} />
        <button type="button" className="titlebar-btn theme-btn" title={p.dark ? 'Switch to Light Mode' : 'Switch to Dark Mode'} onClick={p.onToggleTheme}>
          {p.dark ? <SunIcon style={{ color: '#fbbf24' }} /> : <MoonIcon style={{ color: '#ffffff' }} />}
        </button>
        <button type="button" className="titlebar-btn" title="Settings" onClick={p.onSettings}>
          <GearIcon />
        </button>
        <button type="button" className="titlebar-btn update-btn" title={updateTip} onClick={p.onCheckUpdates} style={{ position: 'relative' }}>
          <RefreshIcon />
          {p.updateAvailable && <span className="update-dot" aria-hidden="true" />}
        </button>
        <button type="button" className="titlebar-btn" title="Minimize" onClick={p.onMinimize}>
          <MinimizeIcon />
        </button>
        <button type="button" className="titlebar-btn" title={p.maximized ? 'Restore' : 'Maximize'} onClick={p.onToggleMaximize}>
          {p.maximized ? <RestoreIcon /> : <MaximizeIcon />}
        </button>
        <button type="button" className="titlebar-btn close" title="Close" onClick={p.onClose}>
          <CloseXIcon />
        </button>
      </div>
    </div>
  );
}
