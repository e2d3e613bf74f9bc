import { describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';
import { translatorFor } from '../i18n';
import ChequeFormPanel from './ChequeFormPanel';
import { chequeFormDefaults } from './chequeForm';
import PrintButton from './PrintButton';

const t = translatorFor('en');

function renderButton() {
  const onPrint = vi.fn();
  const onPrinterSetup = vi.fn();
  render(
    // The row clips what overflows it, as the form's button row does.
    <div className="form-buttons" style={{ overflow: 'hidden', height: 34 }}>
      <PrintButton t={t} summary="Desk printer · Centre feed" onPrint={onPrint} onPrinterSetup={onPrinterSetup} />
    </div>,
  );
  return { onPrint, onPrinterSetup };
}

// The button pair sits `fromBottom` px above the bottom of a 720 px window.
function placePair(fromBottom: number) {
  const pair = document.querySelector('.print-btn-pair')!;
  vi.spyOn(pair, 'getBoundingClientRect').mockReturnValue(new DOMRect(1000, 720 - fromBottom - 34, 180, 34));
  Object.defineProperty(window, 'innerHeight', { value: 720, configurable: true });
  Object.defineProperty(window, 'innerWidth', { value: 1280, configurable: true });
}

const openMenu = () => fireEvent.click(screen.getByTitle('More print options'));

describe('print menu', () => {
  it('opens outside the clipping row, upwards near the bottom and downwards with room below', () => {
    renderButton();
    placePair(100);
    openMenu();
    const up = screen.getByRole('menu');
    expect(up.closest('.form-buttons')).toBeNull();
    expect(up).toHaveClass('print-menu--up');
    expect(up.style.position).toBe('fixed');
    // Its bottom 4 px above the pair's top, its right edge on the pair's.
    expect(up.style.bottom).toBe(`${100 + 34 + 4}px`);
    expect(up.style.right).toBe(`${1280 - 1180}px`);
    openMenu();
    expect(screen.queryByRole('menu')).toBeNull();
    placePair(400);
    openMenu();
    expect(screen.getByRole('menu')).toHaveClass('print-menu--down');
    expect(screen.getByRole('menu').style.top).toBe(`${720 - 400 + 4}px`);
  });

  it('runs its items by click and by key, and closes on a press outside', () => {
    const { onPrint, onPrinterSetup } = renderButton();
    openMenu();
    fireEvent.click(screen.getByText('Print with dialog'));
    expect(onPrint).toHaveBeenCalledWith(true);
    expect(screen.queryByRole('menu')).toBeNull();
    openMenu();
    fireEvent.keyDown(screen.getByText('Printer setup…').parentElement!, { key: ' ' });
    expect(onPrinterSetup).toHaveBeenCalledTimes(1);
    openMenu();
    // A press inside the menu keeps it; one outside closes it.
    fireEvent.mouseDown(screen.getByText('Printing to: Desk printer · Centre feed'));
    expect(screen.getByRole('menu')).toBeInTheDocument();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('menu')).toBeNull();
  });
});

describe('with no printer set up', () => {
  it('the printer box and the menu name the set-up that is needed', () => {
    const noop = () => undefined;
    render(
      <ChequeFormPanel
        t={t}
        language="en"
        form={chequeFormDefaults()}
        update={noop}
        company={{ name: '', logo: '' }}
        bankChoices={['Default']}
        onBankChosen={noop}
        onPastDate={noop}
        payeeSuggestions={[]}
        payeeListOpen={false}
        setPayeeListOpen={noop}
        onAddPayee={noop}
        duplicate={false}
        onChequeNoLeft={noop}
        profile={null}
        onPrinterBox={noop}
        remindersOn={false}
        onReminders={noop}
        onClear={noop}
        onPrint={noop}
        onPrinterSetupMenu={noop}
      />,
    );
    const box = document.querySelector('.printer-box')!;
    expect(box).toHaveTextContent('Printer setup required');
    expect(box.getAttribute('title')).toBe('Printer setup required\nClick to change the printer in Settings');
    openMenu();
    expect(screen.getByText('Printing to: Printer setup required')).toBeInTheDocument();
  });
});
