// The popups of a PDF that could not be saved or printed; small, so that a window can show
// them even when the PDF code itself failed to load.
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { errorWords } from '../shell/errorWords';

export const errorMessage = (e: unknown) => (e instanceof Error ? e.message : typeof e === 'string' ? e : '');

export function printFailedPopup(t: TFunction): PopupRequest {
  return { type: 'error', title: t('printFailedTitle'), message: t('printFailedMsg') };
}

export function saveFailedPopup(t: TFunction, e: unknown): PopupRequest {
  return { type: 'error', title: t('pdfSaveFailedTitle'), message: errorWords(errorMessage(e), t) || t('pdfSaveFailedMsg') };
}
