// Line icons of the settings dialog's tab bar.
import { LineIcon, type LineIconProps } from '../cheque/icons';
import type { SettingsTab } from './types';

// Cross-hairs over the leaf: where each field prints.
const AlignIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <rect x="3" y="6" width="18" height="12" rx="1.5" />
    <path d="M12 9v6M9 12h6" />
  </LineIcon>
);
const PrinterLineIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <path d="M7 9V3h10v6" />
    <rect x="3" y="9" width="18" height="8" rx="2" />
    <path d="M7 14h10v7H7z" />
  </LineIcon>
);
const BrandingIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <rect x="3" y="4" width="18" height="16" rx="2" />
    <circle cx="9" cy="10" r="2" />
    <path d="M21 16l-5-5-9 9" />
  </LineIcon>
);
const DatabaseIcon = (p: LineIconProps) => (
  <LineIcon {...p}>
    <ellipse cx="12" cy="5" rx="8" ry="3" />
    <path d="M4 5v14c0 1.7 3.6 3 8 3s8-1.3 8-3V5" />
    <path d="M4 12c0 1.7 3.6 3 8 3s8-1.3 8-3" />
  </LineIcon>
);

export const settingsTabIcons: Record<SettingsTab, (p: LineIconProps) => JSX.Element> = {
  alignment: AlignIcon,
  printer: PrinterLineIcon,
  branding: BrandingIcon,
  database: DatabaseIcon,
};
