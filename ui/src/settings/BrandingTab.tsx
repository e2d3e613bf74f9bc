// The company's pictures on the cheque (with where and how large they print) and the company
// details of the payment vouchers.
import { useRef } from 'react';
import type { TFunction } from '../i18n';
import { PictureError, pictureToPngDataUrl, type BrandingSettings, type PictureMember } from './branding';
import { capitalizeWords, parseDecimal, type DraftPoint } from './conversions';
import { PointInputs, setMemberField } from './AlignmentTab';
import type { SettingsPopupRequest } from './SettingsPopup';
import type { SettingsEditor } from './useSettingsEditor';

const imageCards: ReadonlyArray<{
  member: 'logo' | 'seal' | 'signature';
  title: string;
  sub: string;
  upload: string;
  sizeShown: number;
}> = [
  { member: 'logo', title: 'companyLogoTitle', sub: 'companyLogoSub', upload: 'btnUploadLogo', sizeShown: 20 },
  { member: 'seal', title: 'companySealTitle', sub: 'companySealSub', upload: 'btnUploadSeal', sizeShown: 100 },
  { member: 'signature', title: 'authorisedSignatureTitle', sub: 'authSignatureSub', upload: 'btnUploadSignature', sizeShown: 100 },
];

function PictureBox({
  file,
  placeholder,
  onPicked,
}: {
  file: string | null;
  placeholder: string;
  onPicked: (file: File) => void;
}) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <button type="button" className="settings-picture" onClick={() => input.current?.click()}>
        {file ? <img src={file} alt="" /> : <span className="settings-picture-empty">{placeholder}</span>}
      </button>
      <input
        ref={input}
        type="file"
        accept="image/*"
        hidden
        aria-label={placeholder}
        onChange={(e) => {
          const picked = e.target.files?.[0];
          e.target.value = '';
          if (picked) onPicked(picked);
        }}
      />
    </>
  );
}

export function BrandingTab({
  t,
  editor: s,
  showPopup,
}: {
  t: TFunction;
  editor: SettingsEditor;
  showPopup: (popup: SettingsPopupRequest) => void;
}) {
  const { branding, editor } = s;
  const setPicture = (member: PictureMember, file: string | null) => s.setBranding((b) => ({ ...b, [member]: { file } }));
  const setText = (member: keyof BrandingSettings, value: string) => s.setBranding((b) => ({ ...b, [member]: value }));

  const pick = async (member: PictureMember, picked: File) => {
    try {
      setPicture(member, await pictureToPngDataUrl(picked));
    } catch (e) {
      if (!(e instanceof PictureError)) console.error('Picture read error:', e);
      showPopup({ type: 'error', title: t('pictureUnreadableTitle'), message: t('pictureUnreadableMsg') });
    }
  };
  const edit = (member: string, field: string, text: string) => s.setEditor((e) => setMemberField(e, member as keyof typeof e, field, text));

  return (
    <div className="settings-branding">
      <h3 className="settings-section-title">{t('tabBrandingCompany')}</h3>
      <div className="settings-image-cards">
        {imageCards.map(({ member, title, sub, upload, sizeShown }) => {
          const file = branding[member]?.file ?? null;
          const point = (editor[member] ?? {}) as DraftPoint;
          const size = parseDecimal(point.size) ?? sizeShown;
          return (
            <div key={member} className="settings-card settings-image-card">
              <div className="settings-card-title">
                <span>
                  {t(title)}
                  <small>{t(sub)}</small>
                </span>
                {file && (
                  <button type="button" className="settings-icon-btn" title={t('btnDelete')} aria-label={t('btnDelete')} onClick={() => setPicture(member, null)}>
                    ✕
                  </button>
                )}
              </div>
              <PictureBox file={file} placeholder={t(upload)} onPicked={(f) => void pick(member, f)} />
              <PointInputs editor={editor} member={member} onEdit={edit} />
              <label className="settings-slider">
                <input
                  type="range"
                  min={10}
                  max={200}
                  value={size}
                  aria-label={`${t(title)} %`}
                  onChange={(e) => edit(member, 'size', e.target.value)}
                />
                <span>{size}%</span>
              </label>
            </div>
          );
        })}
      </div>

      <div className="settings-card settings-card--wide">
        <div className="settings-card-title">{t('companyDetailsVoucherTitle')}</div>
        <div className="settings-company">
          <div className="settings-voucher-logo">
            <PictureBox file={branding.voucherLogo?.file ?? null} placeholder={t('btnUploadLogo')} onPicked={(f) => void pick('voucherLogo', f)} />
            {branding.voucherLogo?.file && (
              <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" onClick={() => setPicture('voucherLogo', null)}>
                {t('btnRemove')}
              </button>
            )}
          </div>
          <div className="settings-company-fields">
            <label>
              {t('companyNameLabel')}
              <input type="text" className="settings-text" placeholder="Ex: Orvantix Trading" value={branding.companyName} onChange={(e) => setText('companyName', capitalizeWords(e.target.value))} />
            </label>
            <label>
              {t('companyAddressLabel')}
              <input type="text" className="settings-text" placeholder="Ex: 42 Lake Road, Colombo 03" value={branding.companyAddress} onChange={(e) => setText('companyAddress', capitalizeWords(e.target.value))} />
            </label>
            <label>
              {t('emailAddressLabel')}
              <input type="email" className="settings-text" placeholder="Ex: accounts@orvantix.lk" value={branding.companyEmail} onChange={(e) => setText('companyEmail', e.target.value)} />
            </label>
            <label>
              {t('contactNumberLabel')}
              <input type="text" className="settings-text" placeholder="Ex: 011 234 5678" value={branding.companyContact} onChange={(e) => setText('companyContact', e.target.value)} />
            </label>
          </div>
        </div>
      </div>
    </div>
  );
}
