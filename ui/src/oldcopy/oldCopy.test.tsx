import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../test/fakeBridge';
import OldMsiDialog from './OldMsiDialog';
import { checkOldInstalledCopy, removalOutcome, removeOldCopy } from './oldCopy';

const copy = { productCode: '{6A1B2C3D-1111-2222-3333-444455556666}', version: '1.9.2', installLocation: 'C:\\Old' };

describe('older installed copy', () => {
  it.each([
    ['', true],
    [copy.productCode.toLowerCase(), false],
    ['{0FEDCBA9-AAAA-BBBB-CCCC-DDDDEEEEFFFF}', true],
  ])('with "%s" declined before, the copy is offered: %s', async (declined, offered) => {
    installFakeBridge({ find_old_msi_copy: () => copy, get_app_setting: () => declined });
    expect(await checkOldInstalledCopy()).toEqual(offered ? copy : null);
  });

  it('offers nothing when no copy is registered', async () => {
    installFakeBridge({ find_old_msi_copy: () => null });
    expect(await checkOldInstalledCopy()).toBeNull();
  });

  it.each([
    [0, 'done'],
    [3010, 'done'],
    [1605, 'done'],
    [1602, 'silent'],
    [1223, 'silent'],
    [1603, 'failed'],
    [-1, 'failed'],
  ])('exit code %d is %s', (code, outcome) => expect(removalOutcome(code)).toBe(outcome));

  it('counts a vanished copy as removed and any other failure as -1', async () => {
    installFakeBridge({ remove_old_msi_copy: () => Promise.reject('NOT_FOUND') });
    expect(await removeOldCopy(copy)).toBe(1605);
    installFakeBridge({ remove_old_msi_copy: () => Promise.reject('cannot start /usr/bin/msiexec.exe') });
    expect(await removeOldCopy(copy)).toBe(-1);
    const bridge = installFakeBridge({ remove_old_msi_copy: () => 3010 });
    expect(await removeOldCopy(copy)).toBe(3010);
    expect(bridge).toHaveBeenCalledWith('remove_old_msi_copy', { productCode: copy.productCode });
  });
});

describe('OldMsiDialog', () => {
  it('focuses Remove, shows the version and answers Escape as Not now unless busy', () => {
    const answers = { onRemove: vi.fn(), onNotNow: vi.fn(), onDontAsk: vi.fn() };
    const { rerender } = render(<OldMsiDialog version="" {...answers} />);
    expect(screen.getByText(/\(version \?\)/)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Remove old copy' })).toHaveFocus();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(answers.onNotNow).toHaveBeenCalledTimes(1);
    rerender(<OldMsiDialog version="1.9.2" busy {...answers} />);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(answers.onNotNow).toHaveBeenCalledTimes(1);
    for (const name of ["Don't ask again", 'Not now', 'Remove old copy']) expect(screen.getByRole('button', { name })).toBeDisabled();
  });
});
