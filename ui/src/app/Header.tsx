// The header under the title bar: logo and version, the clock, shortcuts and support.
import { useRef } from 'react';
import type { TFunction } from '../i18n';
import { useAutoFit } from '../shell/useAutoFit';
import logoUrl from '../../../config/icons/128x128.png';
import { localDateString } from './chequeForm';
import { HeadsetIcon, KeyboardKeysIcon } from './icons';
import { PRODUCT_NAME } from './maker';

export interface HeaderProps {
  t: TFunction;
  language: string;
  appVersion: string;
  now: Date;
  onShortcuts: () => void;
  onSupport: () => void;
}

const pad2 = (n: number) => String(n).padStart(2, '0');
// "V" and the first two dot-separated parts of the version.
export const versionBadge = (version: string) => `V${version.split('.').slice(0, 2).join('.')}`;

export default function Header({ t, language, appVersion, now, onShortcuts, onSupport }: HeaderProps) {
  const ref = useRef<HTMLDivElement>(null);
  useAutoFit(ref, ['fit-x1', 'fit-x2', 'fit-x3', 'fit-x4'], 'x', [language]);
  return (
    <div className="sub-header" ref={ref}>
      <div className="sub-header-left">
        <div className="vesk-logo">
          <img className="vesk-img-logo" src={logoUrl} alt="Vesk Logo" />
        </div>
        <span className="logo-version" title={PRODUCT_NAME} style={{ userSelect: 'none' }}>
          {versionBadge(appVersion)}
        </span>
      </div>
      <div className="sub-header-right">
        <span className="clock-display">
          {localDateString(now)}{' '}
          <span className="clock-time-full">{now.toLocaleTimeString()}</span>
          <span className="clock-time-short">{`${now.getHours()}:${pad2(now.getMinutes())}`}</span>
        </span>
        <button type="button" className="ui-btn ui-btn--neutral btn-header-shortcut" title={t('shortcutsTooltip')} onClick={onShortcuts}>
          <KeyboardKeysIcon />
          {t('btnShortcuts')}
        </button>
        <button type="button" className="ui-btn ui-btn--success support-btn" title={t('customerSupport')} onClick={onSupport}>
          <HeadsetIcon />
          {t('customerSupport')}
        </button>
      </div>
    </div>
  );
}
