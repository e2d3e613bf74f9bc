// How the update prompts name a failure, and the line the error log gets for it.
import { errorText } from './chequeForm';

export type UpdateStage = 'check' | 'install';
export type UpdateErrorClass = 'verify' | 'network' | 'download' | 'unsupported' | 'other';

// Certificate and TLS failures are the connection failing, even when the library's text says
// "verify" ("certificate verify failed"): the update itself was never looked at.
const TRANSPORT_SECURITY = /certificate|tls|ssl|x509|handshake/i;
const VERIFY = /signature|minisign|verif|public ?key|pubkey|base64|invalid symbol|invalid (length|padding|encoding)|decode|deserializ|untrusted comment/i;
const NETWORK =
  /network|connect|dns|resolve|timed? ?out|timeout|offline|unreachable|error sending request|request failed|tcp|tls|certificate|socket|reset|eof|valid release json|status code|404|50\d/i;
const DOWNLOAD = /interrupt|incomplete|abort|body|stream|chunk|download/i;
// The back end's answer when this system cannot install the package: nothing was downloaded,
// and trying again would not help.
const NOT_INSTALLABLE = 'ERR_UPDATE_NOT_INSTALLABLE';

export function classifyUpdateError(error: unknown, stage: UpdateStage | string): UpdateErrorClass {
  const text = error instanceof Error ? error.message : String(error);
  if (text.includes(NOT_INSTALLABLE)) return 'unsupported';
  const transport = TRANSPORT_SECURITY.test(text);
  if (!transport && VERIFY.test(text)) return 'verify';
  const network = transport || NETWORK.test(text);
  if (stage === 'install') return network || DOWNLOAD.test(text) ? 'download' : 'other';
  return network ? 'network' : 'other';
}

export function updateErrorMessageKey(cls: string): string {
  switch (cls) {
    case 'network':
      return 'updateCheckFailedMsg';
    case 'verify':
      return 'updateVerifyFailedMsg';
    case 'download':
      return 'updateDownloadInterruptedMsg';
    case 'unsupported':
      return 'updateNotInstallableMsg';
    default:
      return 'updateInstallFailedMsg';
  }
}

export function updaterLogLine(stage: string, cls: string, error: unknown, currentVersion: string, newVersion?: string): string {
  let details = '';
  if (error instanceof Error) details = error.stack || error.message;
  else if (error !== undefined && error !== null) details = errorText(error);
  if (!details) details = 'unknown error';
  return `[updater][${stage}][${cls}] app v${currentVersion}${newVersion ? ` -> v${newVersion}` : ''}: ${details}`;
}

// The download percent: received * 100 / total, rounded down, at most 100; none while the
// total is unknown.
export function downloadPercent(received: number, total: number): number | null {
  if (!(total > 0)) return null;
  return Math.min(100, Math.floor((received * 100) / total));
}
