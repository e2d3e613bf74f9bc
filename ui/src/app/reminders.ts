// Desktop notifications for cheques that fall due within the next three days.
import { translatorFor } from '../i18n';
import { notification } from '../shell/native';
import { calendarDaysBetween, formatMoney, localDateString, type ChequeRow } from './chequeForm';

export const REMINDER_GAP_MS = 500;
const timeframeKeys = ['reminderDays0', 'reminderDays1', 'reminderDays2', 'reminderDays3'];

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export async function notifyDueCheques(cheques: readonly Partial<ChequeRow>[], lang = 'en', enabled = true): Promise<void> {
  if (!enabled || !cheques.length) return;
  try {
    let permitted = await notification.isPermissionGranted();
    if (!permitted) permitted = (await notification.requestPermission()) === 'granted';
    if (!permitted) return;
    const t = translatorFor(lang);
    const today = localDateString();
    for (const cheque of cheques) {
      if (cheque.isCancelled || !cheque.date) continue;
      const days = calendarDaysBetween(today, cheque.date);
      if (days === null || days < 0 || days > 3) continue;
      const timeframe = t(timeframeKeys[days]);
      await notification.send({
        title: t('reminderTitle', { timeframe }),
        body: t('reminderBody', {
          timeframe,
          amount: formatMoney(Number(cheque.amount ?? 0), 2, 2),
          cheque_no: cheque.chequeNo || 'N/A',
          payee: cheque.payee || 'Payee',
        }),
        icon: 'icons/128x128.png',
      });
      await wait(REMINDER_GAP_MS);
    }
  } catch (e) {
    console.error('Reminder notification error:', e);
  }
}
