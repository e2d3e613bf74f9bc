// A link to a page of the vendor's web site; the page itself never navigates.
import type { MouseEvent } from 'react';
import { maker } from '../app/maker';
import { openVendorUrl, vendorUrl } from './links';

export default function LegalLink({ path }: { path: string }) {
  const address = vendorUrl(path);
  const open = (e: MouseEvent) => {
    e.preventDefault();
    e.stopPropagation();
    openVendorUrl(address);
  };
  return (
    <a className="legal-link" href={address} onClick={open}>
      {maker.vendorHost}/{path}
    </a>
  );
}
