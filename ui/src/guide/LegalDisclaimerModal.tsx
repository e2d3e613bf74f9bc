// The legal notice: a fixed text in three languages with its own tabs, printable on its own.
import { useState } from 'react';
import { createPortal } from 'react-dom';
import { maker } from '../app/maker';
import { ShieldIcon } from '../cheque/icons';
import { CloseIcon } from '../shell/icons';
import { printing } from '../shell/native';
import { uiLanguages } from '../i18n';
import LegalLink from './LegalLink';
import { legalDocs, legalFolder, type LegalLang } from './legalText';
import './guide.css';

export interface LegalDisclaimerModalProps {
  isOpen: boolean;
  onClose: () => void;
}

// The print style shows only the notice while this class is on the body.
export async function printLegalNotice(): Promise<void> {
  document.body.classList.add('legal-printing');
  try {
    await printing.printDialog({ pageWidthMm: 210, pageHeightMm: 297 });
  } catch (e) {
    const text = String(e);
    if (!text.startsWith('ERR_PRINT')) window.print();
    else if (text !== 'ERR_PRINT_CANCELLED') console.error('Print Error:', e);
  } finally {
    document.body.classList.remove('legal-printing');
  }
}

// Kept while the page lives, like the notice's own tab choice.
let chosenLanguage: LegalLang = 'en';

const PrinterIcon = () => (
  <svg width="15" height="15" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
    <path d="M6 9V2h12v7M6 18H4a2 2 0 0 1-2-2v-5a2 2 0 0 1 2-2h16a2 2 0 0 1 2 2v5a2 2 0 0 1-2 2h-2" />
    <rect x="6" y="14" width="12" height="8" />
  </svg>
);

export function LanguageTabs({ value, onChange }: { value: string; onChange: (code: LegalLang) => void }) {
  return (
    <div className="legal-lang-tabs" role="tablist">
      {uiLanguages.map((l) => (
        <button key={l.code} type="button" role="tab" aria-selected={value === l.code} className={`lang-tab-btn${value === l.code ? ' active' : ''}`} onClick={() => onChange(l.code)}>
          {l.name}
        </button>
      ))}
    </div>
  );
}

function LegalDocument({ lang }: { lang: LegalLang }) {
  const doc = legalDocs[lang];
  const folder = legalFolder[lang];
  const n = doc.sections.length;
  return (
    <div lang={lang}>
      <div className="legal-doc-header">
        <h1>VESK</h1>
        <div className="legal-doc-sub">{doc.sub}</div>
        <div className="legal-doc-date">{doc.date}</div>
      </div>
      {doc.sections.map((s, i) => (
        <section key={s.title} className={`legal-section${s.alert ? ' alert-box' : ''}`}>
          <h3>
            {i + 1}. {s.title}
          </h3>
          {s.paras.map((p) => (
            <p key={p}>{p}</p>
          ))}
          {s.items && (
            <ul>
              {s.items.map((it) => (
                <li key={it}>{it}</li>
              ))}
            </ul>
          )}
          {i === n - 1 && (
            <p>
              {doc.policyIntro}
              <br />
              {doc.privacy}: <LegalLink path={`${folder}privacy/`} />
              <br />
              {doc.terms}: <LegalLink path={`${folder}terms/`} />
            </p>
          )}
        </section>
      ))}
      <div className="legal-contact-box">
        <strong>
          {n + 1}. {doc.contactTitle}
        </strong>
        <div>{maker.name}</div>
        <div>{doc.town}</div>
        <div>
          {doc.web}: {maker.website}
        </div>
        <div>
          {doc.email}: {maker.supportEmail}
        </div>
        <div>
          {doc.hotline}: {maker.supportPhone}
        </div>
      </div>
    </div>
  );
}

export default function LegalDisclaimerModal({ isOpen, onClose }: LegalDisclaimerModalProps) {
  const [lang, setLang] = useState<LegalLang>(chosenLanguage);
  if (!isOpen) return null;
  const choose = (code: LegalLang) => {
    chosenLanguage = code;
    setLang(code);
  };
  return createPortal(
    <div className="legal-modal-overlay" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <div className="legal-modal-container" role="dialog" aria-modal="true" aria-label="Legal Disclaimer & Software License Agreement">
        <div className="calib-header-dark legal-modal-header">
          <span className="calib-header-title">
            <ShieldIcon size={16} /> Legal Disclaimer &amp; Software License Agreement
          </span>
          <LanguageTabs value={lang} onChange={choose} />
          <button type="button" className="legal-close-x" title="Close" aria-label="Close" onClick={onClose}>
            <CloseIcon size={16} />
          </button>
        </div>
        <div className="legal-modal-body" id="printable-legal-content">
          <LegalDocument lang={lang} />
        </div>
        <div className="legal-modal-footer">
          <button type="button" className="ui-btn ui-btn--neutral" onClick={() => void printLegalNotice()}>
            <PrinterIcon /> Print ({lang.toUpperCase()})
          </button>
          <button type="button" className="ui-btn ui-btn--primary" onClick={onClose}>
            Close
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
