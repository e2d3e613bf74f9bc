// The two calibration dialogs: ruler measurements of the calibration sheet, and 0.5 mm moves.
// Both only hand the new calibration to their owner, which applies and stores it.
import { useEffect, useId, useMemo, useState } from 'react';
import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { calibrationFromMeasurement, describeCalibration, normalizeCalibration, profileCalibration } from './calibration';
import { useEscapeToClose } from './PrinterSetupWizard';
import { ArrowIcon, FineTunePreview, PrinterIcon } from './pictures';
import { profileSummary } from './profiles';
import { printCalibrationSheet } from './sheets';
import type { Calibration, PrinterProfile, Translate } from './types';
import { CROSS_A, CROSS_B, FINE_TUNE_STEP_MM, OFFSET_LIMIT_MM } from './types';
import './printer.css';

export interface CalibrationDialogProps {
  profile: PrinterProfile;
  showRebaseNote: boolean;
  onSave: (calibration: Calibration) => void;
  onClose: () => void;
  t: Translate;
}

export function CalibrationDialogFrame(props: {
  title: string;
  narrow?: boolean;
  onClose: () => void;
  t: Translate;
  footLeft?: ReactNode;
  footRight: ReactNode;
  children: ReactNode;
}) {
  const titleId = useId();
  useEscapeToClose(true, props.onClose);
  return createPortal(
    <div className="psw-overlay" role="dialog" aria-modal="true" aria-labelledby={titleId}>
      <div className={`psw-modal pcal-modal${props.narrow ? ' pcal-narrow' : ''}`}>
        <div className="calib-header-dark">
          <h2 id={titleId}>{props.title}</h2>
          <button type="button" className="psw-close" aria-label="Close" title={props.t('btnClose')} onClick={props.onClose}>
            ✕
          </button>
        </div>
        <div className="psw-body">{props.children}</div>
        <div className="psw-foot">
          <div className="pcal-foot-left">{props.footLeft}</div>
          <div className="pcal-foot-right">{props.footRight}</div>
        </div>
      </div>
    </div>,
    document.body,
  );
}

type FieldName = 'aLeft' | 'aTop' | 'bLeft' | 'bTop';
const fields: { name: FieldName; label: string; target: number }[] = [
  { name: 'aLeft', label: 'calibALeft', target: CROSS_A.x },
  { name: 'aTop', label: 'calibATop', target: CROSS_A.y },
  { name: 'bLeft', label: 'calibBLeft', target: CROSS_B.x },
  { name: 'bTop', label: 'calibBTop', target: CROSS_B.y },
];

// An empty field is no number; a decimal comma reads as a point.
export function readMeasurement(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  const n = Number(trimmed.replace(',', '.'));
  return Number.isFinite(n) ? n : null;
}

const keepNumberChars = (text: string) => text.replace(/[^0-9.,]/g, '');

function Switch({ on, onToggle, label, className }: { on: boolean; onToggle: () => void; label: string; className: string }) {
  return (
    <div
      className="psw-switch-row"
      role="switch"
      aria-checked={on}
      tabIndex={0}
      onClick={onToggle}
      onKeyDown={(e) => {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          onToggle();
        }
      }}
    >
      <span className={`${className}${on ? ' on' : ''}`} />
      <span>{label}</span>
    </div>
  );
}

export function CalibrationMeasureDialog({ profile, showRebaseNote, onSave, onClose, t }: CalibrationDialogProps) {
  const [values, setValues] = useState<Record<FieldName, string>>({ aLeft: '', aTop: '', bLeft: '', bTop: '' });
  const [withScale, setWithScale] = useState(false);

  const shown = fields.filter((f) => withScale || f.name === 'aLeft' || f.name === 'aTop');
  const numbers = shown.map((f) => readMeasurement(values[f.name]));
  const complete = numbers.every((n) => n !== null);
  const [aLeft, aTop, bLeft, bTop] = numbers;
  const result = complete ? calibrationFromMeasurement(withScale ? { aLeft, aTop, bLeft, bTop } : { aLeft, aTop }) : null;

  return (
    <CalibrationDialogFrame
      title={`${t('calibEnterMeas')} · ${profileSummary(profile, t)}`}
      onClose={onClose}
      t={t}
      footRight={
        <>
          <button type="button" className="psw-btn" onClick={onClose}>
            {t('btnCancel')}
          </button>
          <button type="button" className="psw-btn primary" disabled={!result} onClick={() => result && onSave(result)}>
            {t('btnSave')}
          </button>
        </>
      }
    >
      <p className="psw-sub">{t('calibMeasHelp')}</p>
      <div className="pcal-fields">
        {shown.map((f) => (
          <div className="pcal-field" key={f.name}>
            <label htmlFor={`pcal-${f.name}`}>{t(f.label)}</label>
            <input
              id={`pcal-${f.name}`}
              className="pcal-in"
              type="text"
              inputMode="decimal"
              autoComplete="off"
              value={values[f.name]}
              onChange={(e) => {
                const text = keepNumberChars(e.target.value);
                setValues((v) => ({ ...v, [f.name]: text }));
              }}
            />
            <span className="pcal-unit">mm</span>
            <div className="pcal-should">{`${t('calibShouldBe')} ${f.target.toFixed(1)} mm`}</div>
          </div>
        ))}
      </div>
      <Switch on={withScale} onToggle={() => setWithScale((s) => !s)} label={t('calibAdvScale')} className="pcal-switch" />
      {result && (
        <>
          <div className="pcal-result" role="status">
            {t('calibResult', { shift: describeCalibration(result, t) || t('calibNoShift') })}
          </div>
          {showRebaseNote && <div className="psw-notice ok">{t('calibRebaseNote')}</div>}
        </>
      )}
      {complete && !result && (
        <div className="psw-notice warn" role="alert">
          {t('calibMeasInvalid')}
        </div>
      )}
    </CalibrationDialogFrame>
  );
}

const pad: { key: string; dx: number; dy: number; turn: number; tip: string; cell: string }[] = [
  { key: 'ArrowUp', dx: 0, dy: -FINE_TUNE_STEP_MM, turn: 0, tip: 'calibMmUp', cell: '1 / 2' },
  { key: 'ArrowLeft', dx: -FINE_TUNE_STEP_MM, dy: 0, turn: -90, tip: 'calibMmLeft', cell: '2 / 1' },
  { key: 'ArrowRight', dx: FINE_TUNE_STEP_MM, dy: 0, turn: 90, tip: 'calibMmRight', cell: '2 / 3' },
  { key: 'ArrowDown', dx: 0, dy: FINE_TUNE_STEP_MM, turn: 180, tip: 'calibMmDown', cell: '3 / 2' },
];

export function movedCalibration(c: Calibration, dx: number, dy: number): Calibration {
  const clamp = (v: number) => Math.max(-OFFSET_LIMIT_MM, Math.min(OFFSET_LIMIT_MM, v));
  return normalizeCalibration({ ...c, offsetX: clamp(c.offsetX + dx), offsetY: clamp(c.offsetY + dy) });
}

const isTextField = (target: EventTarget | null) =>
  target instanceof HTMLElement && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.isContentEditable);

export function CalibrationFineTuneDialog({ profile, showRebaseNote, onSave, onClose, t }: CalibrationDialogProps) {
  const stored = useMemo(() => profileCalibration(profile), [profile]);
  const [current, setCurrent] = useState(stored);
  const [testing, setTesting] = useState(false);
  const moved = current.offsetX !== stored.offsetX || current.offsetY !== stored.offsetY;

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      const move = pad.find((p) => p.key === e.key);
      if (!move || isTextField(e.target)) return;
      e.preventDefault();
      setCurrent((c) => movedCalibration(c, move.dx, move.dy));
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const testPrint = async () => {
    setTesting(true);
    try {
      await printCalibrationSheet(profile, current);
    } catch (e) {
      console.error('Calibration test print error:', e);
    } finally {
      setTesting(false);
    }
  };

  return (
    <CalibrationDialogFrame
      title={`${t('calibFineTune')} · ${profileSummary(profile, t)}`}
      narrow
      onClose={onClose}
      t={t}
      footLeft={
        <button type="button" className="psw-btn" disabled={testing} onClick={() => void testPrint()}>
          <PrinterIcon />
          {t('testPrintBtn')}
        </button>
      }
      footRight={
        <>
          <button type="button" className="psw-btn" onClick={onClose}>
            {t('btnCancel')}
          </button>
          <button type="button" className="psw-btn primary" disabled={!moved} onClick={() => onSave(current)}>
            {t('btnSave')}
          </button>
        </>
      }
    >
      <p className="psw-sub">{t('calibFineHelp')}</p>
      <FineTunePreview calibration={current} />
      <div className="pcal-pad">
        {pad.map((p) => {
          const tip = t(p.tip, { n: '0.5' });
          return (
            <button
              key={p.key}
              type="button"
              style={{ gridArea: p.cell }}
              title={tip}
              aria-label={tip}
              onClick={() => setCurrent((c) => movedCalibration(c, p.dx, p.dy))}
            >
              <ArrowIcon turn={p.turn} />
            </button>
          );
        })}
      </div>
      <div className="pcal-status" role="status">
        {describeCalibration(current, t) || t('calibNoShift')}
      </div>
      {moved && showRebaseNote && <div className="psw-notice ok">{t('calibRebaseNote')}</div>}
    </CalibrationDialogFrame>
  );
}
