import { afterEach, describe, expect, it, vi } from 'vitest';
import { perfMark, perfMarkAfterPaint } from './perf';
import { installFakeBridge } from '../test/fakeBridge';

describe('timing marks', () => {
  afterEach(() => {
    delete window.__VESK_IPC__;
  });

  it.each([
    ['the back end answers false', () => false, false],
    ['the back end answers true', () => true, true],
    ['the call fails', () => { throw 'Database unavailable'; }, false],
  ])('perfMark when %s', async (_label, answer, expected) => {
    const invoke = installFakeBridge({ perf_mark: answer });
    await expect(perfMark('main-ready')).resolves.toBe(expected);
    expect(invoke).toHaveBeenCalledWith('perf_mark', { name: 'main-ready' });
  });

  it('perfMark resolves false without a bridge at all', async () => {
    await expect(perfMark('js-start')).resolves.toBe(false);
  });

  it('perfMarkAfterPaint sends only after two frames and a timer', async () => {
    const frames: FrameRequestCallback[] = [];
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((cb) => frames.push(cb));
    const invoke = installFakeBridge({ perf_mark: () => false });
    const done = perfMarkAfterPaint('after-paint');
    expect(frames).toHaveLength(1);
    frames[0](0);
    expect(frames).toHaveLength(2);
    expect(invoke).not.toHaveBeenCalled();
    frames[1](16);
    await new Promise((r) => setTimeout(r, 5));
    await expect(done).resolves.toBe(false);
    expect(invoke).toHaveBeenCalledWith('perf_mark', { name: 'after-paint' });
  });
});
