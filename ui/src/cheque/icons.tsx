// Line icons shared by the dialogs: 24 x 24 drawings stroked in the current text colour.
import type { CSSProperties, ReactNode } from 'react';

export interface LineIconProps {
  /** Width and height in px. */
  size?: number;
  className?: string;
  style?: CSSProperties;
}

export function LineIcon({ size = 16, className, style, children }: LineIconProps & { children?: ReactNode }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
      className={className}
      style={{ flexShrink: 0, verticalAlign: 'middle', ...style }}
    >
      {children}
    </svg>
  );
}

export const LockIcon = (props: LineIconProps) => (
  <LineIcon {...props}>
    <rect x="5" y="11" width="14" height="10" rx="2" />
    <path d="M8 11V7a4 4 0 0 1 8 0v4" />
  </LineIcon>
);

export const ShieldIcon = (props: LineIconProps) => (
  <LineIcon {...props}>
    <path d="M12 3l7 3v5c0 4.5-3 8.3-7 10-4-1.7-7-5.5-7-10V6z" />
  </LineIcon>
);

export const KeyIcon = (props: LineIconProps) => (
  <LineIcon {...props}>
    <circle cx="7.5" cy="15.5" r="4" />
    <path d="M10.5 12.5L20 3" />
    <path d="M16 7l3 3" />
    <path d="M14 9l2 2" />
  </LineIcon>
);

export const WarningIcon = (props: LineIconProps) => (
  <LineIcon {...props}>
    <path d="M12 3.5L2.5 20h19z" />
    <path d="M12 10v4.5" />
    <path d="M12 17.5h.01" />
  </LineIcon>
);

export const CheckCircleIcon = (props: LineIconProps) => (
  <LineIcon {...props}>
    <circle cx="12" cy="12" r="9" />
    <path d="M8 12.5l2.7 2.7L16.5 9.5" />
  </LineIcon>
);

export const StarIcon = (props: LineIconProps) => (
  <LineIcon {...props}>
    <path d="M12 2.8l2.8 5.8 6.3.9-4.6 4.4 1.1 6.3L12 17.2l-5.6 3 1.1-6.3-4.6-4.4 6.3-.9z" />
  </LineIcon>
);
