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
 * The stored branding laid over `base`, member by member. A picture is kept as stored whenever it
 * is text (also a form this version would not make, such as an SVG from an earlier one, so the
 * next save does not erase it); a text member that is not text is left out; members this version
 * does not know are kept.
 */
export function mergeBranding(base: BrandingSettings, stored: unknown): BrandingSettings {
  const out = { ...base } as BrandingSettings;
  if (!isPlainObject(stored)) return out;
  for (const [key, value] of Object.entries(stored)) {
    if ((pictureMembers as readonly string[]).includes(key)) {
      const file = isPlainObject(value) ? value.file : undefined;
      if (file === null || typeof file === 'string') setOwn(out, key, { file });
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
// What a file may declare before it is decoded at all: a camera photo passes, a few bytes that
// claim 60000 x 60000 pixels (gigabytes once decoded) do not.
export const PICTURE_MAX_DECODE_PIXELS = 50_000_000;

const u16be = (b: Uint8Array, i: number) => (b[i] << 8) | b[i + 1];
const u16le = (b: Uint8Array, i: number) => b[i] | (b[i + 1] << 8);
const u24le = (b: Uint8Array, i: number) => b[i] | (b[i + 1] << 8) | (b[i + 2] << 16);
const u32be = (b: Uint8Array, i: number) => ((b[i] << 24) >>> 0) + ((b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]);
const i32le = (b: Uint8Array, i: number) => b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (b[i + 3] << 24);
const ascii = (b: Uint8Array, i: number, text: string) => [...text].every((c, k) => b[i + k] === c.charCodeAt(0));

/**
 * The size a PNG, JPEG, GIF, WebP or BMP file declares in its header, or null for anything else
 * (or a header cut short).
 */
export function declaredPictureSize(b: Uint8Array): { width: number; height: number } | null {
  const size = (width: number, height: number) => (width > 0 && height > 0 ? { width, height } : null);
  if (b.length >= 24 && b[0] === 0x89 && ascii(b, 1, 'PNG') && ascii(b, 12, 'IHDR')) return size(u32be(b, 16), u32be(b, 20));
  if (b.length >= 10 && (ascii(b, 0, 'GIF87a') || ascii(b, 0, 'GIF89a'))) return size(u16le(b, 6), u16le(b, 8));
  if (b.length >= 26 && ascii(b, 0, 'BM')) return size(Math.abs(i32le(b, 18)), Math.abs(i32le(b, 22)));
  if (b.length >= 30 && ascii(b, 0, 'RIFF') && ascii(b, 8, 'WEBP')) {
    if (ascii(b, 12, 'VP8X')) return size(u24le(b, 24) + 1, u24le(b, 27) + 1);
    if (ascii(b, 12, 'VP8L') && b[20] === 0x2f) {
      const bits = b[21] | (b[22] << 8) | (b[23] << 16) | (b[24] << 24);
      return size((bits & 0x3fff) + 1, ((bits >>> 14) & 0x3fff) + 1);
    }
    if (ascii(b, 12, 'VP8 ')) return size(u16le(b, 26) & 0x3fff, u16le(b, 28) & 0x3fff);
    return null;
  }
  if (b.length >= 4 && b[0] === 0xff && b[1] === 0xd8) {
    // Markers up to the first start-of-frame, which holds the size.
    let i = 2;
    while (i + 9 < b.length) {
      if (b[i] !== 0xff) return null;
      const marker = b[i + 1];
      if (marker === 0xff) {
        i += 1;
        continue;
      }
      if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) return size(u16be(b, i + 7), u16be(b, i + 5));
      if (marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
        i += 2;
        continue;
      }
      i += 2 + u16be(b, i + 2);
    }
  }
  return null;
}

function bytesOf(file: Blob): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(new PictureError('unreadable file'));
    reader.readAsArrayBuffer(file);
  });
}

const HEADER_BYTES = 65536;

// A JPEG's size follows its metadata blocks, which in camera photos can run past the first read.
async function pictureFileSize(file: Blob): Promise<{ width: number; height: number } | null> {
  const head = await bytesOf(file.slice(0, HEADER_BYTES));
  const size = declaredPictureSize(head);
  if (size || file.size <= head.length || head[0] !== 0xff || head[1] !== 0xd8) return size;
  return declaredPictureSize(await bytesOf(file));
}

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
 * A picture file decoded and re-encoded as PNG within the pixel cap, so only a picture the engine
 * could draw is kept. Throws PictureError when it is not one of the raster forms, declares more
 * pixels than may be decoded, or does not decode.
 */
export async function pictureToPngDataUrl(file: Blob, decode: (file: Blob) => Promise<DecodedPicture> = decodeWithBrowser): Promise<string> {
  const declared = await pictureFileSize(file);
  if (!declared) throw new PictureError('not a picture');
  if (declared.width * declared.height > PICTURE_MAX_DECODE_PIXELS) throw new PictureError('too many pixels');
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

/** The bytes of a base64 data: address as a Blob; PictureError for any other text. */
export function dataUrlBlob(url: string): Blob {
  const m = /^data:([^;,]*)(;[^,]*)?;base64,([A-Za-z0-9+/\s]*={0,2})$/i.exec(url.trim());
  if (!m) throw new PictureError('not a data address');
  let binary: string;
  try {
    binary = atob(m[3].replace(/\s+/g, ''));
  } catch {
    throw new PictureError('not base64');
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return new Blob([bytes], { type: m[1] });
}

/**
 * A restored branding's pictures, decoded and re-encoded as an upload is. A picture that does not
 * pass is left out (the dialog keeps the one it has) and named in `refused`; the rest comes back
 * as given.
 */
export async function restoredPictures(
  branding: Partial<BrandingSettings>,
  decode?: (file: Blob) => Promise<DecodedPicture>,
): Promise<{ branding: Partial<BrandingSettings>; refused: PictureMember[] }> {
  const out: Record<string, unknown> = { ...branding };
  const refused: PictureMember[] = [];
  for (const member of pictureMembers) {
    if (!hasOwnMember(branding, member)) continue;
    const file = branding[member]?.file;
    if (file === null || file === undefined) continue;
    try {
      out[member] = { file: await pictureToPngDataUrl(dataUrlBlob(file), decode) };
    } catch (e) {
      if (!(e instanceof PictureError)) console.error('Restored picture error:', e);
      delete out[member];
      refused.push(member);
    }
  }
  return { branding: out as Partial<BrandingSettings>, refused };
}

const hasOwnMember = (value: object, key: string) => Object.prototype.hasOwnProperty.call(value, key);
