import { describe, expect, it } from 'vitest';
import { classifyUpdateError, downloadPercent, updateErrorMessageKey, updaterLogLine } from './updates';

describe('classifyUpdateError', () => {
  it.each([
    ['Connection reset by peer', 'check', 'network'],
    ['Connection reset by peer', 'install', 'download'],
    ['invalid signature', 'check', 'verify'],
    ['invalid signature', 'install', 'verify'],
    ['Minisign: untrusted comment mismatch', 'install', 'verify'],
    ['failed to decode pubkey', 'check', 'verify'],
    ['disk full', 'install', 'other'],
    ['disk full', 'check', 'other'],
    ['server answered status code 503', 'check', 'network'],
    ['Could not fetch a valid release JSON from the remote', 'check', 'network'],
    ['request timed out', 'check', 'network'],
    ['stream ended before the body was complete', 'install', 'download'],
    ['stream ended before the body was complete', 'check', 'other'],
    // the connection's own security failing is the network, not the update's signature
    ['error sending request: certificate verify failed', 'check', 'network'],
    ['TLS handshake failed: unable to verify the first certificate', 'check', 'network'],
    ['SSL certificate problem: self-signed certificate', 'install', 'download'],
    ['X509 verification error', 'check', 'network'],
    // no package that this system can install: said plainly, whatever other words it holds
    ['ERR_UPDATE_NOT_INSTALLABLE: Windows Installer packages cannot run here, so none was downloaded', 'install', 'unsupported'],
    ['ERR_UPDATE_NOT_INSTALLABLE: the signature check never ran', 'install', 'unsupported'],
  ])('%j during %s is %s', (text, stage, cls) => {
    expect(classifyUpdateError(text, stage)).toBe(cls);
    expect(classifyUpdateError(new Error(text), stage)).toBe(cls);
  });

  it('ignores case', () => {
    expect(classifyUpdateError('INVALID SIGNATURE', 'check')).toBe('verify');
    expect(classifyUpdateError('NETWORK UNREACHABLE', 'check')).toBe('network');
  });
});

describe('update messages', () => {
  it.each([
    ['network', 'updateCheckFailedMsg'],
    ['verify', 'updateVerifyFailedMsg'],
    ['download', 'updateDownloadInterruptedMsg'],
    ['unsupported', 'updateNotInstallableMsg'],
    ['other', 'updateInstallFailedMsg'],
    ['anything', 'updateInstallFailedMsg'],
  ])('%s -> %s', (cls, key) => expect(updateErrorMessageKey(cls)).toBe(key));

  it('builds the error log line with and without a new version', () => {
    expect(updaterLogLine('check', 'verify', 'bad sig', '2.1.0')).toBe('[updater][check][verify] app v2.1.0: bad sig');
    expect(updaterLogLine('install', 'other', null, '2.1.0', '2.2.0')).toBe('[updater][install][other] app v2.1.0 -> v2.2.0: unknown error');
    const err = new Error('boom');
    expect(updaterLogLine('install', 'download', err, '2.1.0', '2.2.0')).toContain(err.stack!.split('\n')[0]);
  });

  it.each([
    [0, 0, null],
    [50, 0, null],
    [1, 3, 33],
    [2, 3, 66],
    [150, 100, 100],
  ])('percent of %d of %d is %j', (received, total, pct) => expect(downloadPercent(received, total)).toBe(pct));
});
