// The dialogs of features this version does not have yet: each says so and changes nothing.
import type { SimpleDialogProps } from './dialogs';
import UnavailableDialog from './UnavailableDialog';

export const UserGuidePlaceholder = ({ t, onClose }: SimpleDialogProps) => <UnavailableDialog t={t} name={t('userGuideLink')} onClose={onClose} />;
