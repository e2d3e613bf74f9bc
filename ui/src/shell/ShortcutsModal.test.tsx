import { describe, expect, it, vi } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import ShortcutsModal from './ShortcutsModal';
import { translatorFor } from '../i18n';

describe('ShortcutsModal', () => {
  it('closes on Escape, the overlay, the close button and "Got it", never on a click in the card', async () => {
    const onClose = vi.fn();
    const { container } = render(<ShortcutsModal onClose={onClose} />);
    await userEvent.click(screen.getByText('Cheque Actions'));
    expect(onClose).not.toHaveBeenCalled();
    await userEvent.keyboard('{Escape}');
    await userEvent.click(container.querySelector('.modal-overlay')!);
    await userEvent.click(screen.getByRole('button', { name: 'Close' }));
    await userEvent.click(screen.getByRole('button', { name: 'Got it' }));
    expect(onClose).toHaveBeenCalledTimes(4);
  });

  it('shows every entry with its keys, in the language it was given', () => {
    render(<ShortcutsModal onClose={() => {}} t={translatorFor('si')} />);
    const entries = [...document.querySelectorAll('.shortcuts-entry')].map((e) => e.querySelector('kbd')!.textContent);
    expect(entries).toEqual(['Alt + B', 'Alt + O', 'Tab', 'Shift + Tab', '↑ / ↓ Arrow', 'Enter', 'Alt + C', 'Alt + R', 'Alt + S', 'Escape (Esc)']);
    expect(screen.getByRole('dialog')).toHaveTextContent(translatorFor('si')('shortcutsTitle'));
    expect(screen.queryByText('Keyboard Shortcuts Reference Map')).not.toBeInTheDocument();
  });
});
