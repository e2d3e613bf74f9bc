// Stand-in logo, seal and signature of a made-up company, drawn where a layout has no picture
// of its own so that the layout editor's sample cheque shows where they will land.
import type { CSSProperties } from 'react';

export interface SampleAssetProps {
  /** CSS width; the height follows the drawing's proportions. */
  width?: string;
  style?: CSSProperties;
}

const sampleCompany = 'LUMORA';

export function SampleLogo({ width = '35mm', style }: SampleAssetProps) {
  return (
    <svg viewBox="0 0 160 48" width={width} style={{ display: 'block', height: 'auto', ...style }} aria-hidden="true">
      <rect x="2" y="4" width="40" height="40" rx="8" fill="#0f2b46" />
      <path d="M14 24 L22 14 L30 24 L22 34 Z" fill="#38bdf8" />
      <circle cx="22" cy="24" r="3.5" fill="#ffffff" />
      <text x="50" y="24" fontSize="15" fontWeight="800" fill="#0f2b46" letterSpacing="0.5">
        {sampleCompany}
      </text>
      <text x="50" y="37" fontSize="8.5" fontWeight="600" fill="#64748b" letterSpacing="1">
        HOLDINGS (PVT) LTD
      </text>
    </svg>
  );
}

// Drawn with no CSS filter or element opacity: in print those turn the seal into a soft-masked
// bitmap, which a printer without transparency fills black. The faint glow is a wide, light
// stroke painted under each text and line, and the 0.9 opacity is each paint's own.
const SEAL_PURPLE = '#581c87';
const SEAL_ALPHA = 0.9;
const GLOW = { stroke: SEAL_PURPLE, strokeOpacity: 0.14, strokeLinejoin: 'round' as const };

export function SampleSeal({ width = '42mm', style }: SampleAssetProps) {
  return (
    <svg
      viewBox="0 0 220 70"
      width={width}
      style={{ display: 'block', height: 'auto', overflow: 'visible', transform: 'rotate(-1.5deg)', ...style }}
      aria-hidden="true"
    >
      <g fill={SEAL_PURPLE} fillOpacity={SEAL_ALPHA} strokeWidth="2.4" paintOrder="stroke" fontFamily="'Arial', 'Inter', sans-serif" textAnchor="middle" {...GLOW}>
        <text x="110" y="16" fontSize="11.5" fontWeight="800" letterSpacing="0.4">
          {`${sampleCompany} HOLDINGS (PVT) LTD`}
        </text>
        <text x="110" y="64" fontSize="11" fontWeight="700" letterSpacing="0.3">
          Managing Director
        </text>
      </g>
      <g strokeDasharray="2.5 3" strokeLinecap="round">
        <line x1="20" y1="50" x2="200" y2="50" strokeWidth="4" {...GLOW} />
        <line x1="20" y1="50" x2="200" y2="50" stroke={SEAL_PURPLE} strokeOpacity={SEAL_ALPHA} strokeWidth="1.6" />
      </g>
    </svg>
  );
}

export function SampleSignature({ width = '34mm', style }: SampleAssetProps) {
  return (
    <svg viewBox="0 0 150 70" width={width} style={{ display: 'block', height: 'auto', ...style }} aria-hidden="true">
      <g fill="none" stroke="#1e3a8a" strokeLinecap="round" strokeLinejoin="round">
        <path
          strokeWidth="2.2"
          d="M14 46 C20 20 32 10 36 18 C40 27 26 50 24 52 C34 36 44 28 48 34 C51 39 46 46 52 44
             C58 41 60 30 66 32 C71 34 64 46 70 45 C78 44 82 24 88 22 C93 20 90 40 86 48
             C96 36 104 30 110 34 C115 38 108 46 116 44 C124 42 130 34 136 30"
        />
        <path strokeWidth="1.6" d="M18 58 C50 52 92 51 138 55" />
        <path strokeWidth="2" d="M120 20 L126 26 L134 14" />
      </g>
    </svg>
  );
}
