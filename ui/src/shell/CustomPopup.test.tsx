import { describe, expect, it, vi } from 'vitest';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import CustomPopup, { type PopupRequest } from './CustomPopup';

function show(popup: PopupRequest) {
  const onClose = vi.fn();
  const view = render(<CustomPopup popup={popup} onClose={onClose} />);
  return { onClose, ...view };
}

// Waits for the popup's own focus move, then takes the focus off every button.
async function focusAway() {
  await waitFor(() => expect(document.activeElement?.tagName).toBe('BUTTON'));
  (document.activeElement as HTMLElement).blur();
}

describe('CustomPopup', () => {
  it('renders nothing without a request', () => {
    const { container } = render(<CustomPopup popup={null} onClose={() => {}} />);
    expect(container).toBeEmptyDOMElement();
  });

  it('focuses the confirm button, and Enter there runs the confirmation exactly once', async () => {
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    const { onClose } = show({ type: 'confirm', title: 'Print?', message: 'Sure', onConfirm, onCancel });
    const confirm = screen.getByRole('button', { name: 'Print Cheque' });
    await waitFor(() => expect(confirm).toHaveFocus());
    await userEvent.keyboard('{Enter}');
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onCancel).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('Enter on the cancel button runs the cancel action, never the confirmation', async () => {
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    show({ type: 'confirm', title: 'Update', message: 'Now?', confirmText: 'Install', cancelText: 'Later', onConfirm, onCancel });
    const later = screen.getByRole('button', { name: 'Later' });
    await waitFor(() => expect(screen.getByRole('button', { name: 'Install' })).toHaveFocus());
    await userEvent.tab({ shift: true });
    expect(later).toHaveFocus();
    await userEvent.keyboard('{Enter}');
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it.each([
    ['confirm with onCancel', { type: 'confirm', withCancel: true }, 'onCancel'],
    ['confirm without onCancel', { type: 'confirm', withCancel: false }, 'onClose'],
    ['error message', { type: 'error', withCancel: true }, 'onClose'],
  ])('Escape on a %s calls %s', async (_label, { type, withCancel }, expected) => {
    const onCancel = vi.fn();
    const onConfirm = vi.fn();
    const { onClose } = show({ type, title: 'T', message: 'M', onConfirm, onCancel: withCancel ? onCancel : undefined });
    await focusAway();
    await userEvent.keyboard('{Escape}');
    expect(expected === 'onCancel' ? onCancel : onClose).toHaveBeenCalledTimes(1);
    expect(expected === 'onCancel' ? onClose : onCancel).not.toHaveBeenCalled();
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it('Enter away from any button runs the confirmation', async () => {
    const onConfirm = vi.fn();
    show({ type: 'confirm', title: 'T', message: 'M', onConfirm });
    await focusAway();
    await userEvent.keyboard('{Enter}');
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  it('Enter away from any button closes a message', async () => {
    const { onClose } = show({ type: 'info', title: 'Saved', message: 'Done' });
    await focusAway();
    await userEvent.keyboard('{Enter}');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('a message has one OK button that closes once, even from the keyboard', async () => {
    const { onClose } = show({ type: 'success', title: 'Saved', message: 'Done' });
    const ok = screen.getByRole('button', { name: 'OK' });
    await waitFor(() => expect(ok).toHaveFocus());
    await userEvent.keyboard('{Enter}');
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(ok).not.toHaveFocus();
    expect(screen.getAllByRole('button')).toHaveLength(1);
  });

  it.each([
    ['error', 'vk-popup-icon--error'],
    ['info', 'vk-popup-icon--success'],
    [undefined, 'vk-popup-icon--success'],
    ['confirm', 'vk-popup-icon--confirm'],
  ])('type %s draws the %s disc', (type, cls) => {
    const { container } = show({ type, title: 'T', message: 'M' });
    expect(container.querySelector('.vk-popup-icon')).toHaveClass(cls);
  });
});
