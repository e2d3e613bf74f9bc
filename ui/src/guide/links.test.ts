import { afterEach, expect, test, vi } from 'vitest';
import { installFakeBridge } from '../test/fakeBridge';
import { isVendorUrl, openVendorUrl } from './links';

afterEach(() => vi.restoreAllMocks());

test.each([
  ['https://updates.vesk.lk/privacy/', true],
  ['https://UPDATES.vesk.lk/si/terms/', true],
  ['http://updates.vesk.lk/privacy/', false],
  ['https://updates.vesk.lk:8443/privacy/', false],
  ['https://user:pw@updates.vesk.lk/privacy/', false],
  ['https://user@updates.vesk.lk/', false],
  ['https://updates.vesk.lk.evil.example/', false],
  ['https://evil.example/updates.vesk.lk/', false],
  ['https://sub.updates.vesk.lk/', false],
  ['javascript:alert(1)', false],
  ['not an address', false],
])('%s on the vendor host: %s', (address, ok) => {
  expect(isVendorUrl(address, 'updates.vesk.lk')).toBe(ok);
});

test('only vendor addresses reach the opener; a failure goes to the console', async () => {
  const bridge = installFakeBridge({ 'plugin:opener|open_url': () => Promise.reject('no browser') });
  const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  openVendorUrl('https://evil.example/');
  openVendorUrl('https://updates.vesk.lk/terms/');
  await vi.waitFor(() => expect(error).toHaveBeenCalledWith('URL Error:', expect.anything()));
  const urls = bridge.mock.calls.map((c) => JSON.stringify(c[1]));
  expect(urls).toHaveLength(1);
  expect(urls[0]).toContain('https://updates.vesk.lk/terms/');
});
