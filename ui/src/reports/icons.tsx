// Line icons of the reports dialog's row and card actions.
import { LineIcon, type LineIconProps } from '../cheque/icons';

export const BanIcon = (props: LineIconProps) => (
  <LineIcon {...props}>
    <circle cx="12" cy="12" r="9" />
    <path d="M5.6 5.6l12.8 12.8" />
  </LineIcon>
);

export const TrashIcon = (props: LineIconProps) => (
  <LineIcon {...props}>
    <path d="M4 7h16" />
    <path d="M9 7V4h6v3" />
    <path d="M6 7l1 13h10l1-13" />
  </LineIcon>
);
