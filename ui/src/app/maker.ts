// The maker's contact details and addresses, settings of the build (VITE_* at build time).
import { version } from '../../package.json';

const env = import.meta.env as Record<string, string | undefined>;
const setting = (name: string, fallback: string) => (env[name] && env[name]!.trim()) || fallback;

export const maker = {
  name: 'Orvantix',
  supportPhone: setting('VITE_SUPPORT_PHONE', '+94 11 200 0000'),
  supportEmail: setting('VITE_SUPPORT_EMAIL', 'support@orvantix.example'),
  website: setting('VITE_MAKER_WEBSITE', 'https://orvantix.example/'),
  socialPage: setting('VITE_MAKER_SOCIAL_PAGE', 'https://social.example/orvantix'),
  // The vendor's web host, the same as its update server's.
  vendorHost: setting('VITE_VENDOR_HOST', 'updates.vesk.lk'),
  socialPageName: setting('VITE_MAKER_SOCIAL_NAME', 'Orvantix on social media'),
};

export const PAGE_VERSION = version;
export const PRODUCT_NAME = 'Vesk';
