// Inline drawings of the set-up wizard and the fine-tune dialog.
import type { Calibration, FeedMode, Translate } from './types';

// A cheque sketch of w x h at (x, y): a rounded leaf, a yellow date box near its lower right
// (the date edge), two lines. `upright` draws it standing, date edge at the bottom.
function ChequeSketch({ x, y, w, h }: { x: number; y: number; w: number; h: number }) {
  const upright = h > w;
  return (
    <g className="psw-pic-cheque">
      <rect x={x} y={y} width={w} height={h} rx={3} fill="#fff" stroke="var(--psw-line)" strokeWidth={1.2} />
      {upright ? (
        <>
          <rect x={x + w * 0.55} y={y + h * 0.72} width={w * 0.3} height={h * 0.2} fill="#fde047" stroke="#a16207" strokeWidth={0.8} />
          <line x1={x + w * 0.3} y1={y + h * 0.1} x2={x + w * 0.3} y2={y + h * 0.65} stroke="var(--psw-muted)" strokeWidth={1} />
          <line x1={x + w * 0.5} y1={y + h * 0.1} x2={x + w * 0.5} y2={y + h * 0.55} stroke="var(--psw-muted)" strokeWidth={1} />
        </>
      ) : (
        <>
          <rect x={x + w * 0.68} y={y + h * 0.55} width={w * 0.24} height={h * 0.3} fill="#fde047" stroke="#a16207" strokeWidth={0.8} />
          <line x1={x + w * 0.08} y1={y + h * 0.3} x2={x + w * 0.6} y2={y + h * 0.3} stroke="var(--psw-muted)" strokeWidth={1} />
          <line x1={x + w * 0.08} y1={y + h * 0.55} x2={x + w * 0.5} y2={y + h * 0.55} stroke="var(--psw-muted)" strokeWidth={1} />
        </>
      )}
    </g>
  );
}

function Arrow({ x, y1, y2 }: { x: number; y1: number; y2: number }) {
  const dir = y2 > y1 ? 1 : -1;
  return (
    <g className="psw-pic-arrow" stroke="#2563eb" fill="#2563eb">
      <line x1={x} y1={y1} x2={x} y2={y2 - dir * 6} strokeWidth={3} />
      <polygon points={`${x - 6},${y2 - dir * 7} ${x + 6},${y2 - dir * 7} ${x},${y2}`} stroke="none" />
    </g>
  );
}

function InkjetBody() {
  return (
    <g className="psw-pic-printer">
      <path d="M60 14 L160 14 L168 44 L52 44 Z" fill="var(--psw-fill)" stroke="var(--psw-line)" strokeWidth={1.2} />
      <rect x={30} y={60} width={160} height={44} rx={6} fill="var(--psw-fill)" stroke="var(--psw-line)" strokeWidth={1.5} />
      <rect x={70} y={96} width={80} height={4} rx={2} fill="var(--psw-line)" />
    </g>
  );
}

function RearFeed({ t, side }: { t: Translate; side: boolean }) {
  const chequeX = side ? 126 : 95;
  return (
    <svg viewBox="0 0 220 118" className={`psw-pic psw-pic-${side ? 'side' : 'centre'}`} aria-hidden="true">
      <InkjetBody />
      {side ? (
        <line x1={158} y1={6} x2={158} y2={58} stroke="#2563eb" strokeWidth={3.5} className="psw-pic-guide" />
      ) : (
        <g stroke="var(--psw-line)" strokeWidth={1.5} className="psw-pic-guide">
          <line x1={86} y1={8} x2={86} y2={56} />
          <line x1={134} y1={8} x2={134} y2={56} />
        </g>
      )}
      <ChequeSketch x={chequeX} y={4} w={30} h={52} />
      <Arrow x={side ? 112 : 76} y1={8} y2={52} />
      <text x={side ? 72 : 40} y={30} fontSize={9} fontWeight="bold" fill="#2563eb">
        {`▼ ${t('dateEdge')}`}
      </text>
    </svg>
  );
}

function FrontFeed({ t }: { t: Translate }) {
  return (
    <svg viewBox="0 0 220 118" className="psw-pic psw-pic-front" aria-hidden="true">
      <g className="psw-pic-printer">
        <rect x={36} y={8} width={148} height={62} rx={6} fill="var(--psw-fill)" stroke="var(--psw-line)" strokeWidth={1.5} />
        <rect x={56} y={50} width={108} height={6} rx={2} fill="var(--psw-line)" />
      </g>
      <path d="M48 72 L172 72 L190 108 L30 108 Z" fill="var(--psw-card)" stroke="var(--psw-line)" strokeWidth={1.2} className="psw-pic-tray" />
      <ChequeSketch x={80} y={78} w={60} h={26} />
      <Arrow x={160} y1={104} y2={60} />
      <text x={168} y={92} fontSize={9} fontWeight="bold" fill="#2563eb">
        {`▲ ${t('dateEdge')}`}
      </text>
    </svg>
  );
}

function DotFeed() {
  const holes = Array.from({ length: 9 }, (_, i) => 52 + i * 7);
  return (
    <svg viewBox="0 0 220 118" className="psw-pic psw-pic-dot" aria-hidden="true">
      <rect x={30} y={8} width={160} height={38} rx={6} fill="var(--psw-fill)" stroke="var(--psw-line)" strokeWidth={1.5} className="psw-pic-printer" />
      <rect x={48} y={46} width={124} height={66} fill="#fff" stroke="var(--psw-line)" strokeWidth={1.2} />
      <g fill="var(--psw-line)" className="psw-pic-holes">
        {holes.map((y) => (
          <g key={y}>
            <circle cx={54} cy={y} r={1.6} />
            <circle cx={166} cy={y} r={1.6} />
          </g>
        ))}
      </g>
      <rect x={128} y={54} width={30} height={10} fill="#fde047" stroke="#a16207" strokeWidth={0.8} />
      <line x1={64} y1={74} x2={120} y2={74} stroke="var(--psw-muted)" strokeWidth={1} />
      <line x1={48} y1={96} x2={172} y2={96} stroke="var(--psw-line)" strokeWidth={1} strokeDasharray="4 3" className="psw-pic-tear" />
    </svg>
  );
}

export function FeedPicture({ mode, t }: { mode: FeedMode; t: Translate }) {
  if (mode === 'side') return <RearFeed t={t} side />;
  if (mode === 'front') return <FrontFeed t={t} />;
  if (mode === 'dot') return <DotFeed />;
  return <RearFeed t={t} side={false} />;
}

export function PaperA4Picture() {
  return (
    <svg viewBox="0 0 220 118" className="psw-pic psw-pic-a4" aria-hidden="true">
      <rect x={80} y={4} width={60} height={85} fill="#fff" stroke="var(--psw-line)" strokeWidth={1.2} />
      <ChequeSketch x={96} y={6} w={26} h={50} />
      <text x={110} y={108} fontSize={10} textAnchor="middle" fill="var(--psw-muted)">
        210×297
      </text>
    </svg>
  );
}

export function PaperChequePicture({ t }: { t: Translate }) {
  return (
    <svg viewBox="0 0 220 118" className="psw-pic psw-pic-cheque-paper" aria-hidden="true">
      <ChequeSketch x={94} y={8} w={32} h={64} />
      <text x={110} y={86} fontSize={9} textAnchor="middle" fill="var(--psw-muted)">
        90 mm ↔
      </text>
      <text x={136} y={42} fontSize={9} fill="var(--psw-muted)">
        178 mm ↕
      </text>
      <text x={20} y={40} fontSize={9} fontWeight="bold" fill="#2563eb">
        {`▼ ${t('dateEdge')}`}
      </text>
      <Arrow x={80} y1={48} y2={110} />
    </svg>
  );
}

export function TestSheetSketch() {
  return (
    <svg viewBox="0 0 178 90" aria-hidden="true" className="psw-pic-test">
      <rect x={1} y={1} width={176} height={88} fill="#fff" stroke="#1e40af" strokeWidth={1.5} strokeDasharray="6 3" />
      <g stroke="#000" strokeWidth={0.8}>
        {Array.from({ length: 18 }, (_, i) => (
          <line key={i} x1={4 + i * 10} y1={4} x2={4 + i * 10} y2={i % 2 ? 8 : 10} />
        ))}
      </g>
      <g stroke="#dc2626" strokeWidth={1.2} fill="none">
        <line x1={89} y1={30} x2={89} y2={60} />
        <line x1={74} y1={45} x2={104} y2={45} />
        <circle cx={89} cy={45} r={4} />
      </g>
      <rect x={128} y={5} width={44} height={10} fill="none" stroke="#000" strokeWidth={1} />
      <line x1={140} y1={45} x2={166} y2={45} stroke="#000" strokeWidth={2.5} />
      <polygon points="164,38 176,45 164,52" fill="#000" />
    </svg>
  );
}

// The cheque's fields where they are meant (dashed) and where the calibration moves them
// (blue), the move tripled so that half a millimetre shows.
export function FineTunePreview({ calibration }: { calibration: Calibration }) {
  const s = (v: number) => Math.max(-11, Math.min(11, v * 3));
  const fields = (
    <>
      <rect x={126} y={6} width={44} height={9} />
      <line x1={16} y1={26} x2={118} y2={26} />
      <line x1={20} y1={36} x2={110} y2={36} />
      <line x1={20} y1={45} x2={96} y2={45} />
      <rect x={122} y={34} width={46} height={10} />
      <line x1={120} y1={72} x2={166} y2={72} />
    </>
  );
  return (
    <svg viewBox="-12 -12 202 114" className="pcal-preview" aria-hidden="true">
      <rect x={0} y={0} width={178} height={90} rx={2} fill="#fff" stroke="#94a3b8" />
      <g fill="none" stroke="#94a3b8" strokeWidth={0.8} strokeDasharray="2.5 2" className="pcal-preview-meant">
        {fields}
      </g>
      <g
        fill="none"
        stroke="#1d4ed8"
        strokeWidth={1.6}
        transform={`translate(${s(calibration.offsetX)} ${s(calibration.offsetY)})`}
        className="pcal-preview-moved"
      >
        {fields}
      </g>
    </svg>
  );
}

export function ArrowIcon({ turn }: { turn: number }) {
  return (
    <svg viewBox="0 0 24 24" width={20} height={20} style={{ transform: `rotate(${turn}deg)` }} aria-hidden="true">
      <path d="M12 4 L19 12 H14.5 V20 H9.5 V12 H5 Z" fill="currentColor" />
    </svg>
  );
}

export function PrinterIcon() {
  return (
    <svg viewBox="0 0 24 24" width={16} height={16} aria-hidden="true">
      <path d="M7 3h10v5H7zM5 9h14a2 2 0 0 1 2 2v6h-4v4H7v-4H3v-6a2 2 0 0 1 2-2zm4 8v2h6v-2z" fill="currentColor" />
    </svg>
  );
}
