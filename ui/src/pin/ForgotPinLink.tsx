// "Forgot Master PIN?" under a PIN prompt: opens the signed recovery. Shown only when a PIN
// exists and this build can recover it; while the status is still unknown it waits, disabled.
import type { CSSProperties } from 'react';
import type { TFunction } from '../i18n';
import type { MasterPin } from './useMasterPin';
import './masterPin.css';

export interface ForgotPinLinkProps {
  masterPin: Pick<MasterPin, 'status' | 'loading' | 'known' | 'openRecover'>;
  t: TFunction;
  style?: CSSProperties;
}

export default function ForgotPinLink({ masterPin, t, style }: ForgotPinLinkProps) {
  if (masterPin.loading) {
    return (
      <button type="button" className="mpin-link mpin-link-loading" style={style} disabled aria-busy="true">
        {t('pinStatusLoading')}
      </button>
    );
  }
  const { isSet, signedRecoveryAvailable } = masterPin.status;
  if (!masterPin.known || !isSet || !signedRecoveryAvailable) return null;
  return (
    <button type="button" className="mpin-link" style={style} onClick={masterPin.openRecover}>
      {t('pinForgot')}
    </button>
  );
}
