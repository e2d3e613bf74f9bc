// Printer profiles: the one entry point for the rest of the page.
export * from './types';
export * from './calibration';
export * from './geometry';
export * from './layouts';
export * from './models';
export * from './profiles';
export * from './store';
export * from './print';
