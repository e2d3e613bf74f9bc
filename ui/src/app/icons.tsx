// The main window's own line icons (title bar, header, footer, form), drawn on the shared LineIcon.
import { LineIcon, type LineIconProps } from '../cheque/icons';

export const SunIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <circle cx="12" cy="12" r="4" />
    <path d="M12 2v2M12 20v2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M2 12h2M20 12h2M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4" />
  </LineIcon>
);
export const MoonIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M21 12.8A9 9 0 1 1 11.2 3a7 7 0 0 0 9.8 9.8z" />
  </LineIcon>
);
export const GearIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <circle cx="12" cy="12" r="3" />
    <path d="M19.4 15a1.7 1.7 0 0 0 .3 1.8l.1.1a2 2 0 1 1-2.8 2.8l-.1-.1a1.7 1.7 0 0 0-1.8-.3 1.7 1.7 0 0 0-1 1.5V21a2 2 0 1 1-4 0v-.1a1.7 1.7 0 0 0-1.1-1.5 1.7 1.7 0 0 0-1.8.3l-.1.1a2 2 0 1 1-2.8-2.8l.1-.1a1.7 1.7 0 0 0 .3-1.8 1.7 1.7 0 0 0-1.5-1H3a2 2 0 1 1 0-4h.1a1.7 1.7 0 0 0 1.5-1.1 1.7 1.7 0 0 0-.3-1.8l-.1-.1a2 2 0 1 1 2.8-2.8l.1.1a1.7 1.7 0 0 0 1.8.3H9a1.7 1.7 0 0 0 1-1.5V3a2 2 0 1 1 4 0v.1a1.7 1.7 0 0 0 1 1.5 1.7 1.7 0 0 0 1.8-.3l.1-.1a2 2 0 1 1 2.8 2.8l-.1.1a1.7 1.7 0 0 0-.3 1.8V9a1.7 1.7 0 0 0 1.5 1H21a2 2 0 1 1 0 4h-.1a1.7 1.7 0 0 0-1.5 1z" />
  </LineIcon>
);
export const RefreshIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M21 12a9 9 0 1 1-2.6-6.4M21 3v6h-6" />
  </LineIcon>
);
export const MinimizeIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M5 12h14" />
  </LineIcon>
);
export const MaximizeIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <rect x="5" y="5" width="14" height="14" rx="1" />
  </LineIcon>
);
export const RestoreIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <rect x="4" y="8" width="12" height="12" rx="1" />
    <path d="M8 8V5a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1h-3" />
  </LineIcon>
);
export const CloseXIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M6 6l12 12M18 6L6 18" />
  </LineIcon>
);
export const KeyboardKeysIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <rect x="2" y="6" width="20" height="12" rx="2" />
    <path d="M6 10h.01M10 10h.01M14 10h.01M18 10h.01M7 14h10" />
  </LineIcon>
);
export const HeadsetIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M3 18v-6a9 9 0 0 1 18 0v6" />
    <path d="M21 19a2 2 0 0 1-2 2h-1v-7h3zM3 19a2 2 0 0 0 2 2h1v-7H3z" />
  </LineIcon>
);
export const HouseIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M3 11l9-8 9 8M5 10v10h14V10M10 20v-6h4v6" />
  </LineIcon>
);
export const BellIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M18 8a6 6 0 0 0-12 0c0 7-3 9-3 9h18s-3-2-3-9M13.7 21a2 2 0 0 1-3.4 0" />
  </LineIcon>
);
export const SocialIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M18 2h-3a5 5 0 0 0-5 5v3H7v4h3v8h4v-8h3l1-4h-4V7a1 1 0 0 1 1-1h3z" />
  </LineIcon>
);
export const ReturnIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M20 4v7a4 4 0 0 1-4 4H4M9 10l-5 5 5 5" />
  </LineIcon>
);
export const ChevronIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M6 9l6 6 6-6" />
  </LineIcon>
);
