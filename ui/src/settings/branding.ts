// The company's branding (settings key `branding_settings`) and the pictures in it.
import { isPlainObject } from '../printer/types';
import { setOwn } from './conversions';

export interface BrandingPicture {
  file: string | null;
}

export interface BrandingSettings {
  logo: BrandingPicture;
  seal: BrandingPicture;
  signature: BrandingPicture;
  printerType: string;
  startingChequeNo: string;
  companyName: string;
  companyAddress: string;
  companyEmail: string;
  companyContact: string;
  voucherLogo: BrandingPicture;
  [other: string]: unknown;
}

export const pictureMembers = ['logo', 'seal', 'signature', 'voucherLogo'] as const;
export type PictureMember = (typeof pictureMembers)[number];
const textMembers = ['printerType', 'startingChequeNo', 'companyName', 'companyAddress', 'companyEmail', 'companyContact'] as const;

export const defaultBranding = (): BrandingSettings => ({
  logo: { file: null },
  seal: { file: null },
  signature: { file: null },
  printerType: 'Inkjet (Center Feed)',
  startingChequeNo: '',
  companyName: '',
  companyAddress: '',
  companyEmail: '',
  companyContact: '',
  voucherLogo: { file: null },
});

// Raster pictures as base64 data: addresses; nothing else is stored or restored.
const PICTURE_URL = /^data:image\/(png|jpeg|jpg|gif|webp|bmp);base64,[A-Za-z0-9+/]+={0,2}$/i;
export const isStorablePicture = (value: unknown): value is string => typeof value === 'string' && PICTURE_URL.test(value);

/**
 * The stored branding laid over `base`, member by member. A picture that is not a storable data:
 * address, and a text member that is not text, are left out; members this version does not know are kept.
 */
export function mergeBranding(base: BrandingSettings, stored: unknown): BrandingSettings {
  const out = { ...base } as BrandingSettings;
  if (!isPlainObject(stored)) return out;
  for (const [key, value] of Object.entries(stored)) {
    if ((pictureMembers as readonly string[]).includes(key)) {
      const file = isPlainObject(value) ? value.file : undefined;
      if (file === null || isStorablePicture(file)) setOwn(out, key, { file });
    } else if ((textMembers as readonly string[]).includes(key)) {
      if (typeof value === 'string') setOwn(out, key, value);
    } else {
      setOwn(out, key, value);
    }
  }
  return out;
}

export class PictureError extends Error {}

// Big enough for a logo or signature printed at 300 dpi, small enough for a settings value.
export const PICTURE_MAX_PIXELS = 2_000_000;

/** The size a picture is re-encoded at: its own, or scaled down to the pixel cap. */
export function cappedSize(width: number, height: number, maxPixels = PICTURE_MAX_PIXELS): { width: number; height: number } {
  if (width * height <= maxPixels) return { width, height };
  const f = Math.sqrt(maxPixels / (width * height));
  return { width: Math.max(1, Math.floor(width * f)), height: Math.max(1, Math.floor(height * f)) };
}

export interface DecodedPicture {
  width: number;
  height: number;
  draw: (ctx: CanvasRenderingContext2D, width: number, height: number) => void;
  close?: () => void;
}

async function decodeWithBrowser(file: Blob): Promise<DecodedPicture> {
  const bitmap = await createImageBitmap(file);
  return {
    width: bitmap.width,
    height: bitmap.height,
    draw: (ctx, w, h) => ctx.drawImage(bitmap, 0, 0, w, h),
    close: () => bitmap.close(),
  };
}

/**
 * A picked picture file decoded and re-encoded as PNG within the pixel cap, so only a picture
 * the engine could draw is kept. Throws PictureError when it does not decode.
 */
export async function pictureToPngDataUrl(file: Blob, decode: (file: Blob) => Promise<DecodedPicture> = decodeWithBrowser): Promise<string> {
  let picture: DecodedPicture;
  try {
    picture = await decode(file);
  } catch {
    throw new PictureError('not a picture');
  }
  try {
    if (!(picture.width > 0 && picture.height > 0)) throw new PictureError('empty picture');
    const { width, height } = cappedSize(picture.width, picture.height);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d');
    if (!ctx) throw new PictureError('no drawing surface');
    picture.draw(ctx, width, height);
    const url = canvas.toDataURL('image/png');
    if (!isStorablePicture(url)) throw new PictureError('not encoded');
    return url;
  } finally {
    picture.close?.();
  }
}
