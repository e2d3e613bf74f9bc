import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';
import { setTextExtentMeasurer, setTextMeasurer } from '../cheque/fit';
import { approximateTextExtent, approximateTextWidth } from './textWidth';

// A loaded machine can hold a 50 ms timer back for a long time; waitFor/findBy* wait longer.
configure({ asyncUtilTimeout: 5000 });

// Vitest runs without globals, so Testing Library cannot unmount on its own between tests.
afterEach(() => cleanup());

// jsdom lays nothing out: texts on the cheque leaf are measured as 0.55 em per character.
setTextMeasurer(approximateTextWidth);
setTextExtentMeasurer(approximateTextExtent);
