import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../test/fakeBridge';
import { PrinterCalibSheet, PrinterTestSheet, printCalibrationSheet, printTestSheet } from './sheets';
import { tEn } from '../test/tEn';
import type { PrinterProfile } from './types';

afterEach(cleanup);

const calibrated: PrinterProfile = {
  id: 'p1', name: '', printerName: 'Q', feedMode: 'front', paper: 'cheque', alwaysDialog: false, migrated: false,
  calibration: { offsetX: 1.5, offsetY: -1, scaleX: 1, scaleY: 1 },
};

// What the head held while the job was printing.
function captureStyles() {
  const seen: Record<string, string>[] = [];
  const bridge = installFakeBridge({
    print_silent: () => {
      seen.push(Object.fromEntries([...document.head.querySelectorAll('style')].map((s) => [s.id, s.textContent ?? ''])));
      return 'SUCCEEDED';
    },
  });
  return { seen, bridge };
}

describe('printable sheets', () => {
  it('live in the body, off-screen, with their marks', () => {
    render(
      <div id="app">
        <PrinterTestSheet t={tEn} />
        <PrinterCalibSheet t={tEn} />
      </div>,
    );
    const test = document.getElementById('printer-test-sheet')!;
    const calib = document.getElementById('printer-calib-sheet')!;
    expect(test.parentElement).toBe(document.body);
    expect(calib.parentElement).toBe(document.body);
    expect(test).toHaveClass('printer-test-sheet');
    expect(test.querySelectorAll('line[x1][y2="9"]')).toHaveLength(18);
    expect(test.textContent).toContain('This edge goes in first (date edge)');
    expect(calib.textContent).toContain('A: ← 20.0 mm · ↑ 20.0 mm');
    expect(calib.textContent).toContain('B: ← 158.0 mm · ↑ 70.0 mm');
    expect(calib.querySelector('[data-mark="B"] circle')).toHaveAttribute('cx', '158');
  });

  it('the test sheet prints with the page geometry only, never the calibration', async () => {
    vi.useFakeTimers();
    const { seen, bridge } = captureStyles();
    const done = printTestSheet(calibrated);
    await vi.advanceTimersByTimeAsync(0);
    expect(await done).toBe('silent');
    const css = seen[0]['printer-test-print-style'];
    expect(css).toContain('@page { size: 90mm 178mm !important; margin: 0mm !important; }');
    expect(css).toContain('transform: translate(90mm, 0mm) rotate(90deg) !important');
    expect(css).not.toContain('translate(1.5mm');
    expect(css).toMatch(/\.cheque-print-wrapper, \.sample-cheque-print-area \{ display: none !important; \}/);
    // Nothing but the sheet takes room, so the job is one page.
    expect(css).toContain('body > *:not(#printer-test-sheet) { display: none !important; }');
    expect(bridge.callsOf('print_silent')[0]).toMatchObject({ pageWidthMm: 90, pageHeightMm: 178 });
    await vi.advanceTimersByTimeAsync(500);
    expect(document.getElementById('printer-test-print-style')).toBeNull();
    vi.useRealTimers();
  });

  it('the calibration sheet prints uncalibrated unless a calibration is given', async () => {
    const { seen } = captureStyles();
    await printCalibrationSheet(calibrated);
    await printCalibrationSheet(calibrated, { offsetX: 1.5, offsetY: -1, scaleX: 1, scaleY: 1 });
    const [plain, moved] = seen.map((s) => s['printer-calib-sheet-style']);
    expect(plain).toContain('transform: translate(90mm, 0mm) rotate(90deg) !important');
    expect(moved).toContain('transform: translate(90mm, 0mm) rotate(90deg) translate(1.5mm, -1mm) scale(1, 1) !important');
    expect(moved).toContain('.sample-cheque-print-area, #printer-test-sheet { display: none !important; }');
  });
});
