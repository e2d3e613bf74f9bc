// The user guide: the built-in edition, or the signed online one once the loader accepts it.
import { useEffect, useMemo, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { isLanguage, translatorFor, i18n } from '../i18n';
import { CloseIcon } from '../shell/icons';
import { builtInGuide } from './builtInGuide';
import { LanguageTabs } from './LegalDisclaimerModal';
import { currentOnlineGuide, loadOnlineGuideOnce, refreshOnlineGuide } from './onlineGuide';
import GuideBlocks from './render/GuideBlocks';
import { textIn, type GuideDocument, type OnlineGuide } from './types';
import './guide.css';

export interface UserGuideModalProps {
  isOpen: boolean;
  onClose: () => void;
  chapter?: string;
}

const interfaceLanguage = () => (isLanguage(i18n.language) ? i18n.language : 'en');
const hasChapter = (doc: GuideDocument, slug?: string) => !!slug && doc.chapters.some((c) => c.slug === slug);

const HelpIcon = () => (
  <svg width="16" height="16" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
    <circle cx="12" cy="12" r="10" />
    <path d="M9.1 9a3 3 0 0 1 5.8 1c0 2-3 3-3 3M12 17h.01" />
  </svg>
);

export default function UserGuideModal({ isOpen, onClose, chapter }: UserGuideModalProps) {
  const [online, setOnline] = useState<OnlineGuide | null>(() => currentOnlineGuide());
  const doc: GuideDocument = online?.guide ?? builtInGuide;
  const [slug, setSlug] = useState(() => (hasChapter(doc, chapter) ? chapter! : doc.chapters[0]?.slug));
  const [lang, setLang] = useState<string>(interfaceLanguage);
  const contentRef = useRef<HTMLDivElement>(null);
  const openRef = useRef(isOpen);
  openRef.current = isOpen;

  useEffect(() => {
    if (!isOpen) return;
    setLang(interfaceLanguage());
    if (chapter) setSlug((s) => (hasChapter(online?.guide ?? builtInGuide, chapter) ? chapter : s));
    void loadOnlineGuideOnce().then(() => {
      if (openRef.current) setOnline(currentOnlineGuide());
    });
    void refreshOnlineGuide();
    // Only an opening runs this; a change of the shown edition is handled below.
  }, [isOpen, chapter]);

  // An edition without the chosen chapter starts at its first one.
  useEffect(() => {
    if (!doc.chapters.some((c) => c.slug === slug)) setSlug(doc.chapters[0]?.slug);
  }, [doc, slug]);

  useEffect(() => {
    contentRef.current?.scrollTo?.({ top: 0 });
  }, [slug]);

  const t = useMemo(() => translatorFor(lang), [lang]);
  if (!isOpen) return null;
  const current = doc.chapters.find((c) => c.slug === slug) ?? doc.chapters[0];
  const label = (s: string, title: unknown) => textIn(doc.toc?.find((e) => e.slug === s)?.name, lang) || textIn(title, lang);
  const ctx = { lang, images: online ? online.images : null };

  return createPortal(
    <div className="guide-modal-overlay" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <div className="guide-modal-container" role="dialog" aria-modal="true" aria-label={t('guideModalTitle')} lang={lang}>
        <div className="calib-header-dark">
          <span className="calib-header-title">
            <HelpIcon /> {t('guideModalTitle')}
          </span>
          <LanguageTabs value={lang} onChange={setLang} />
          <button type="button" className="guide-close-x" title={t('guideCloseBtn')} aria-label={t('guideCloseBtn')} onClick={onClose}>
            <CloseIcon size={16} />
          </button>
        </div>
        <div className="guide-body">
          <nav className="guide-sidebar">
            {doc.chapters.map((c) => (
              <button key={c.slug} type="button" className={`guide-nav-btn${c.slug === current?.slug ? ' active' : ''}`} onClick={() => setSlug(c.slug)}>
                <span className="guide-nav-num">{c.n}</span>
                <span>{label(c.slug, c.title)}</span>
              </button>
            ))}
          </nav>
          <div className="guide-content-display" ref={contentRef}>
            {current && (
              <article key={current.slug}>
                <h1>{textIn(current.title, lang)}</h1>
                <p className="guide-lead">{textIn(current.lead, lang)}</p>
                <GuideBlocks blocks={Array.isArray(current.blocks) ? current.blocks : []} ctx={ctx} />
              </article>
            )}
          </div>
        </div>
        <div className="guide-modal-footer">
          <span className="guide-support">{t('guideSupportText')}</span>
          <button type="button" className="ui-btn ui-btn--primary" onClick={onClose}>
            {t('guideCloseBtn')}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
