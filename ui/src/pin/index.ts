// The master PIN on the page: its dialog, the hook the guarded dialogs use, and the error texts.
export { default as MasterPinDialog, type PinMode, type MasterPinDialogProps } from './MasterPinDialog';
export { useMasterPin, DEFAULT_PIN_STATUS, type MasterPin, type MasterPinStatus } from './useMasterPin';
export { default as ForgotPinLink } from './ForgotPinLink';
export { isPinError, pinErrorMessage, pinDigits } from './pinErrors';
