import { beforeEach, describe, expect, test, vi } from 'vitest';
import { installFakeBridge } from '../test/fakeBridge';
import { builtInGuideVersion, compareReleases, currentOnlineGuide, isValidGuide, loadOnlineGuide, loadOnlineGuideOnce, refreshOnlineGuide, resetOnlineGuideForTests } from './onlineGuide';

const guide = (over: Record<string, unknown> = {}) => ({
  schemaVersion: 1,
  version: builtInGuideVersion + 1,
  release: '2.1.0',
  toc: [],
  chapters: [{ n: 1, slug: 'install', title: { en: 'Install' }, blocks: [] }],
  images: { 'img/a.svg': 'ab'.repeat(32) },
  ...over,
});
const cached = (doc: unknown, images: Record<string, string> = { 'img/a.svg': '<svg/>' }) => ({
  version: (doc as { version?: number }).version ?? 0,
  body: JSON.stringify(doc),
  images,
});
const logs = (bridge: ReturnType<typeof installFakeBridge>) => bridge.mock.calls.filter((c) => c[0] === 'log_system_error').map((c) => (c[1] as { message: string }).message);

beforeEach(() => {
  resetOnlineGuideForTests();
  vi.restoreAllMocks();
});

describe('isValidGuide', () => {
  test.each([
    ['a whole document', guide(), true],
    ['a list', [guide()], false],
    ['schema 2', guide({ schemaVersion: 2 }), false],
    ['version 0', guide({ version: 0 }), false],
    ['version as text', guide({ version: '5' }), false],
    ['an unsafe version', guide({ version: 2 ** 60 }), false],
    ['no toc', guide({ toc: undefined }), false],
    ['no chapters', guide({ chapters: [] }), false],
    ['a chapter without slug', guide({ chapters: [{ blocks: [] }] }), false],
    ['a chapter without blocks', guide({ chapters: [{ slug: 'x' }] }), false],
    ['no images', guide({ images: undefined }), false],
    ['images as a list', guide({ images: [] }), false],
  ])('%s', (_name, doc, ok) => expect(isValidGuide(doc)).toBe(ok));
});

test('releases compare as three numbers, missing or odd parts as 0', () => {
  expect(compareReleases('2.1', '2.1.0')).toBe(0);
  expect(compareReleases('2.0.9', '2.1.0')).toBeLessThan(0);
  expect(compareReleases('2.1.1', '2.1.0')).toBeGreaterThan(0);
  expect(compareReleases('2.x.5', '2.0.5')).toBe(0);
  expect(compareReleases('10.0.0', '9.9.9')).toBeGreaterThan(0);
});

describe('loading the cached edition', () => {
  test.each([
    ['the built-in version', { version: builtInGuideVersion }, false],
    ['one higher for 2.1.0', {}, true],
    ['one higher for 2.0.9', { release: '2.0.9' }, false],
    ['one higher for 2.1.1', { release: '2.1.1' }, true],
  ])('%s', async (_name, over, used) => {
    const bridge = installFakeBridge({ load_cached_guide: () => cached(guide(over)), log_system_error: () => null });
    const got = await loadOnlineGuide();
    expect(got !== null).toBe(used);
    expect(logs(bridge)).toEqual([]);
    if (used) expect(got!.images['img/a.svg']).toBe('data:image/svg+xml;charset=utf-8,%3Csvg%2F%3E');
  });

  test('an invalid cached document is logged once and the built-in guide stays', async () => {
    const bridge = installFakeBridge({ load_cached_guide: () => cached(guide({ chapters: [] })), log_system_error: () => null });
    expect(await loadOnlineGuide()).toBeNull();
    expect(await loadOnlineGuide()).toBeNull();
    expect(logs(bridge)).toEqual(['User Guide: cached online guide not used - invalid content.']);
  });

  test('a failing command or a broken body keeps the accepted edition and logs the failure', async () => {
    let answer: () => unknown = () => cached(guide());
    const bridge = installFakeBridge({ load_cached_guide: () => answer(), log_system_error: () => Promise.reject('log down') });
    const first = await loadOnlineGuide();
    expect(first?.version).toBe(builtInGuideVersion + 1);
    answer = () => {
      throw 'cached guide: img/a.svg missing';
    };
    expect(await loadOnlineGuide()).toBe(first);
    answer = () => ({ version: 1, body: '{', images: {} });
    expect(await loadOnlineGuide()).toBe(first);
    const texts = logs(bridge);
    expect(texts[0]).toBe('User Guide: cached online guide not used - cached guide: img/a.svg missing.');
    expect(texts[1]).toMatch(/^User Guide: cached online guide not used - .*JSON.*\.$/);
  });

  test('only the first call of loadOnlineGuideOnce asks the back end', async () => {
    const bridge = installFakeBridge({ load_cached_guide: () => cached(guide()) });
    const [a, b] = await Promise.all([loadOnlineGuideOnce(), loadOnlineGuideOnce()]);
    expect(a).toBe(b);
    expect(currentOnlineGuide()).toBe(a);
    expect(bridge.mock.calls.filter((c) => c[0] === 'load_cached_guide')).toHaveLength(1);
  });
});

describe('refreshing', () => {
  test('a newer edition fetched by the back end is loaded and its version answered', async () => {
    let doc: unknown = null;
    const bridge = installFakeBridge({
      load_cached_guide: () => (doc ? cached(doc) : null),
      refresh_remote_guide: () => {
        doc = guide({ version: builtInGuideVersion + 5 });
        return builtInGuideVersion + 5;
      },
    });
    expect(await refreshOnlineGuide({ force: true })).toBe(builtInGuideVersion + 5);
    expect(bridge.mock.calls.find((c) => c[0] === 'refresh_remote_guide')![1]).toEqual({ minVersion: builtInGuideVersion, minRelease: '2.1.0' });
    expect(currentOnlineGuide()?.version).toBe(builtInGuideVersion + 5);
    await refreshOnlineGuide({ force: true });
    expect(bridge.mock.calls.filter((c) => c[0] === 'refresh_remote_guide')[1][1]).toEqual({ minVersion: builtInGuideVersion + 5, minRelease: '2.1.0' });
  });

  test('a second call while one runs shares its result; an unforced one within 10 minutes does nothing', async () => {
    let clock = 1_000_000_000_000;
    vi.spyOn(Date, 'now').mockImplementation(() => clock);
    let release: ((v: unknown) => void) | undefined;
    const bridge = installFakeBridge({ load_cached_guide: () => null, refresh_remote_guide: () => (release ? null : new Promise((r) => (release = r))) });
    const a = refreshOnlineGuide({ force: true });
    const b = refreshOnlineGuide();
    expect(b).toBe(a);
    for (let i = 0; i < 50 && !release; i++) await Promise.resolve();
    release!(null);
    expect(await a).toBeNull();
    clock += 5 * 60_000;
    expect(await refreshOnlineGuide()).toBeNull();
    expect(bridge.mock.calls.filter((c) => c[0] === 'refresh_remote_guide')).toHaveLength(1);
    clock += 6 * 60_000;
    await refreshOnlineGuide();
    expect(bridge.mock.calls.filter((c) => c[0] === 'refresh_remote_guide')).toHaveLength(2);
  });

  test('failures never reject: "busy" is quiet, others are logged once', async () => {
    let failure = 'busy';
    const bridge = installFakeBridge({
      load_cached_guide: () => null,
      refresh_remote_guide: () => {
        throw failure;
      },
      log_system_error: () => null,
    });
    expect(await refreshOnlineGuide({ force: true })).toBeNull();
    failure = 'invalid signature';
    expect(await refreshOnlineGuide({ force: true })).toBeNull();
    expect(await refreshOnlineGuide({ force: true })).toBeNull();
    expect(logs(bridge)).toEqual(['User Guide update not used (bundled/cached guide kept): invalid signature.']);
  });
});
