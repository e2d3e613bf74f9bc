import { describe, expect, it, vi } from 'vitest';
import { render } from '@testing-library/react';
import { useRef } from 'react';
import { fitElement, useAutoFit } from './useAutoFit';

// An element whose content width shrinks by 30 px for every fit class it carries.
function crowded(contentWidth: number, clientWidth = 100) {
  const el = document.createElement('div');
  Object.defineProperty(el, 'clientWidth', { get: () => clientWidth });
  Object.defineProperty(el, 'scrollWidth', {
    get: () => contentWidth - 30 * Array.from(el.classList).filter((c) => c.startsWith('fit-')).length,
  });
  return el;
}

const CLASSES = ['fit-x1', 'fit-x2', 'fit-x3'];

describe('fitElement', () => {
  it.each([
    [100, []],
    [101, []], // one pixel over is still a fit
    [102, ['fit-x1']],
    [160, ['fit-x1', 'fit-x2']],
    [300, ['fit-x1', 'fit-x2', 'fit-x3']],
  ])('content %i px wide in 100 px gets %j', (width, expected) => {
    const el = crowded(width);
    el.classList.add('fit-x3', 'keep');
    fitElement(el, CLASSES, 'x');
    expect(Array.from(el.classList).filter((c) => c !== 'keep')).toEqual(expected);
    expect(el).toHaveClass('keep');
  });

  it('measures heights on the y axis', () => {
    const el = document.createElement('div');
    Object.defineProperty(el, 'clientHeight', { get: () => 50 });
    Object.defineProperty(el, 'scrollHeight', { get: () => (el.classList.contains('fit-y1') ? 50 : 80) });
    fitElement(el, ['fit-y1', 'fit-y2'], 'y');
    expect(el.className).toBe('fit-y1');
  });
});

describe('useAutoFit', () => {
  it('fits at once and again when a re-arming value changes', () => {
    const width = { value: 160 };
    vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(100);
    vi.spyOn(HTMLElement.prototype, 'scrollWidth', 'get').mockImplementation(function (this: HTMLElement) {
      return width.value - 30 * this.classList.length;
    });
    function Row({ label }: { label: string }) {
      const ref = useRef<HTMLDivElement>(null);
      useAutoFit(ref, CLASSES, 'x', [label]);
      return <div ref={ref} data-testid="row">{label}</div>;
    }
    const { getByTestId, rerender } = render(<Row label="short" />);
    expect(getByTestId('row').className).toBe('fit-x1 fit-x2');
    width.value = 90;
    rerender(<Row label="shorter" />);
    expect(getByTestId('row').className).toBe('');
  });
});
