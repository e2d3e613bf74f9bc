// The footer: the maker's link, the user guide and the legal notice, the social page.
import type { KeyboardEvent } from 'react';
import type { TFunction } from '../i18n';
import { opener } from '../shell/native';
import { SocialIcon } from './icons';
import { maker } from './maker';

export interface FooterProps {
  t: TFunction;
  onGuide: () => void;
  onLegal: () => void;
}

const openUrl = (url: string) => opener.openUrl(url).catch((e) => console.error('URL Error:', e));
const separator = <span style={{ color: '#64748b', margin: '0 8px' }}>|</span>;
const onEnter = (action: () => void) => (e: KeyboardEvent) => {
  if (e.key === 'Enter') {
    e.preventDefault();
    action();
  }
};

export default function Footer({ t, onGuide, onLegal }: FooterProps) {
  const link = (action: () => void) => ({
    href: '#',
    onClick: (e: { preventDefault: () => void }) => {
      e.preventDefault();
      action();
    },
    onKeyDown: onEnter(action),
  });
  return (
    <footer className="app-footer">
      <div className="footer-left">
        <span>Design and Developed by</span> <a {...link(() => void openUrl(maker.website))}>{maker.name}</a>
        {separator}
        <a className="footer-legal-link" title="Shortcut: Alt + U" {...link(onGuide)}>
          {t('userGuideLink')} (Alt+U)
        </a>
        {separator}
        <a className="footer-legal-link" title="Shortcut: Alt + L" {...link(onLegal)}>
          {t('legalDisclaimerLink')} (Alt+L)
        </a>
      </div>
      <div className="footer-right">
        <a className="fb-link" title={maker.socialPageName} {...link(() => void openUrl(maker.socialPage))}>
          <SocialIcon />
        </a>
      </div>
    </footer>
  );
}
