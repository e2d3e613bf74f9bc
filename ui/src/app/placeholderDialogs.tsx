// The dialogs of features this version does not have yet: each says so and changes nothing.
import type { SettingsModalProps } from './dialogs';
import UnavailableDialog from './UnavailableDialog';

export const SettingsPlaceholder = ({ t, onClose }: SettingsModalProps) => <UnavailableDialog t={t} name="Settings" onClose={onClose} />;
