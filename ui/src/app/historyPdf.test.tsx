// The history's Save PDF and Print PDF when the PDF code itself cannot be loaded.
import { describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import App from './App';
import { FIELD_IDS } from './formFocus';
import { installRegister, ONE_PROFILE } from '../test/fakeRegister';

vi.mock('../vouchers/pdfActions', () => {
  throw new Error('Importing a module script failed.');
});

describe('history PDF code that cannot be loaded', () => {
  it.each([
    ['Save PDF', 'Save Failed', 'PDF Save Error:'],
    ['Print PDF', 'Print Failed', 'PDF Print Error:'],
  ])('%s shows %s in the popup', async (button, title, logged) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    installRegister({ printer_profiles: ONE_PROFILE, default_bank: 'BOC' });
    render(<App />);
    await waitFor(() => expect(document.querySelector(`#${FIELD_IDS.bank} .custom-select-trigger`)).toHaveTextContent('BOC'));
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(await screen.findByText(title)).toBeInTheDocument();
    expect(error).toHaveBeenCalledWith(logged, expect.anything());
    await waitFor(() => expect(screen.getByRole('button', { name: button })).toBeEnabled());
  });
});
