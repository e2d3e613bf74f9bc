// Where and how turned the 178 x 90 mm cheque lies on the printed page of a profile.
import { isCalibrated, profileCalibration } from './calibration';
import type { Calibration, PageGeometry, PrinterProfile } from './types';
import { isFeedMode, isPaper } from './types';

const A4 = { css: 'A4 portrait', widthMm: 210, heightMm: 297 } as const;
const CHEQUE_PAGE = { css: '90mm 178mm', widthMm: 90, heightMm: 178 } as const;

// Feed mode and paper as printing reads them; unknown values count as centre and A4.
export function effectiveFeedAndPaper(profile: Partial<PrinterProfile> | null | undefined) {
  const feedMode = isFeedMode(profile?.feedMode) ? profile.feedMode : 'centre';
  let paper = isPaper(profile?.paper) ? profile.paper : 'a4';
  if (paper === 'cheque' && feedMode === 'dot') paper = 'a4';
  return { feedMode, paper };
}

export function pageGeometry(profile: Partial<PrinterProfile> | null | undefined): PageGeometry {
  const { feedMode, paper } = effectiveFeedAndPaper(profile);
  if (paper === 'cheque-legacy') {
    return { css: '178mm 90mm landscape', widthMm: 178, heightMm: 90, transform: 'translate(0mm, 0mm)' };
  }
  if (paper === 'cheque') {
    const transform =
      feedMode === 'front' ? 'translate(90mm, 0mm) rotate(90deg)' : 'translate(0mm, 178mm) rotate(-90deg)';
    return { ...CHEQUE_PAGE, transform };
  }
  const transforms = {
    centre: 'translate(60mm, 178mm) rotate(-90deg)',
    side: 'translate(0mm, 178mm) rotate(-90deg)',
    front: 'translate(150mm, 0mm) rotate(90deg)',
    dot: 'translate(16mm, 0mm) rotate(0deg)',
  } as const;
  return { ...A4, transform: transforms[feedMode] };
}

// The geometry's transform, followed by the calibration when there is one. The calibration acts
// in the cheque's own axes, so it comes after the turn.
export function pageTransform(profile: Partial<PrinterProfile> | null | undefined, calibration?: Calibration | null): string {
  const base = pageGeometry(profile).transform;
  const cal = calibration ? profileCalibration({ calibration }) : profileCalibration(profile);
  if (!isCalibrated(cal)) return base;
  return `${base} translate(${cal.offsetX}mm, ${cal.offsetY}mm) scale(${cal.scaleX}, ${cal.scaleY})`;
}
