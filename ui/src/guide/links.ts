// Addresses on the vendor's web host, and the one way they leave the page: the system browser.
import { maker } from '../app/maker';
import { opener } from '../shell/native';

export function vendorUrl(path: string): string {
  return `https://${maker.vendorHost}/${path}`;
}

// Only plain HTTPS addresses on exactly the vendor's host: no user, password or port.
export function isVendorUrl(address: string, host: string = maker.vendorHost): boolean {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  return url.protocol === 'https:' && url.hostname === host.toLowerCase() && url.username === '' && url.password === '' && url.port === '';
}

export function openVendorUrl(address: string): void {
  if (!isVendorUrl(address)) return;
  opener.openUrl(address).catch((e) => console.error('URL Error:', e));
}
