// The dialogs of features this version does not have yet: each says so and changes nothing.
import type { SettingsModalProps, SimpleDialogProps } from './dialogs';
import UnavailableDialog from './UnavailableDialog';

export const SettingsPlaceholder = ({ t, onClose }: SettingsModalProps) => <UnavailableDialog t={t} name="Settings" onClose={onClose} />;
export const UserGuidePlaceholder = ({ t, onClose }: SimpleDialogProps) => <UnavailableDialog t={t} name={t('userGuideLink')} onClose={onClose} />;
