import { describe, expect, it, vi } from 'vitest';
import {
  cappedSize,
  dataUrlBlob,
  declaredPictureSize,
  defaultBranding,
  isStorablePicture,
  mergeBranding,
  PictureError,
  pictureToPngDataUrl,
  PICTURE_MAX_PIXELS,
  restoredPictures,
} from './branding';

const bytes = (...parts: (number[] | string)[]) =>
  new Uint8Array(parts.flatMap((p) => (typeof p === 'string' ? [...p].map((c) => c.charCodeAt(0)) : p)));
const be32 = (n: number) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const le16 = (n: number) => [n & 255, (n >>> 8) & 255];
const le24 = (n: number) => [n & 255, (n >>> 8) & 255, (n >>> 16) & 255];
const le32 = (n: number) => [...le16(n & 0xffff), ...le16(n >>> 16)];
const png = (w: number, h: number) => bytes([0x89], 'PNG\r\n\x1a\n', be32(13), 'IHDR', be32(w), be32(h), [8, 6, 0, 0, 0]);
const toDataUrl = (b: Uint8Array, type = 'image/png') => `data:${type};base64,${btoa(String.fromCharCode(...b))}`;


describe('pictures', () => {
  it.each([
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['data:image/jpeg;base64,/9j/4AAQ', true],
    ['data:image/svg+xml;base64,PHN2Zz4=', false],
    ['data:text/html;base64,PGI+', false],
    ['data:image/png,rawbytes', false],
    ['javascript:alert(1)', false],
    ['https://example.invalid/logo.png', false],
    ['data:image/png;base64,AAAA"><script>', false],
  ])('%s storable: %s', (url, ok) => expect(isStorablePicture(url)).toBe(ok));

  it('scales a picture down to the pixel cap and keeps its proportions', () => {
    expect(cappedSize(800, 600)).toEqual({ width: 800, height: 600 });
    const big = cappedSize(8000, 4000);
    expect(big.width * big.height).toBeLessThanOrEqual(PICTURE_MAX_PIXELS);
    expect(big.width / big.height).toBeCloseTo(2, 2);
  });

  it('re-encodes a decoded picture as PNG at the capped size', async () => {
    const drawn: number[][] = [];
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue({} as never);
    vi.spyOn(HTMLCanvasElement.prototype, 'toDataURL').mockReturnValue('data:image/png;base64,iVBORw0KGgo=');
    const close = vi.fn();
    const url = await pictureToPngDataUrl(new Blob([png(4000, 4000)]), async () => ({
      width: 4000,
      height: 4000,
      draw: (_ctx, w, h) => drawn.push([w, h]),
      close,
    }));
    expect(url).toBe('data:image/png;base64,iVBORw0KGgo=');
    expect(drawn[0][0] * drawn[0][1]).toBeLessThanOrEqual(PICTURE_MAX_PIXELS);
    expect(close).toHaveBeenCalled();
  });

  it('reads the size of a JPEG whose metadata runs past the first 64 KiB', async () => {
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue({} as never);
    vi.spyOn(HTMLCanvasElement.prototype, 'toDataURL').mockReturnValue('data:image/png;base64,iVBORw0KGgo=');
    const exif = new Uint8Array(70000);
    const jpeg = bytes([0xff, 0xd8, 0xff, 0xe1], [0xff, 0xff], Array.from(exif.slice(0, 0xfffd)), [0xff, 0xe2, 0x1f, 0x42], Array.from(exif.slice(0, 0x1f40)), [0xff, 0xc0, 0, 17, 8], [0x0b, 0xb8], [0x0f, 0xa0], [3, 0, 0]);
    const decode = vi.fn(async () => ({ width: 4000, height: 3000, draw: () => undefined }));
    expect(await pictureToPngDataUrl(new Blob([jpeg]), decode)).toBe('data:image/png;base64,iVBORw0KGgo=');
    expect(decode).toHaveBeenCalled();
  });

  it('refuses a file that does not decode, and one that is not a raster picture or declares too many pixels before decoding', async () => {
    await expect(pictureToPngDataUrl(new Blob([png(10, 10)]), () => Promise.reject(new Error('bad')))).rejects.toBeInstanceOf(PictureError);
    const decode = vi.fn();
    await expect(pictureToPngDataUrl(new Blob(['<svg xmlns="http://www.w3.org/2000/svg"/>']), decode)).rejects.toBeInstanceOf(PictureError);
    await expect(pictureToPngDataUrl(new Blob([png(60000, 60000)]), decode)).rejects.toBeInstanceOf(PictureError);
    expect(decode).not.toHaveBeenCalled();
  });

  it.each([
    ['PNG', png(640, 480), { width: 640, height: 480 }],
    ['GIF', bytes('GIF89a', le16(320), le16(200), [0, 0, 0]), { width: 320, height: 200 }],
    ['BMP, bottom-up', bytes('BM', le32(0), le32(0), le32(54), le32(40), le32(100), le32(-50), [0, 0, 0, 0]), { width: 100, height: 50 }],
    ['WebP lossy', bytes('RIFF', le32(0), 'WEBP', 'VP8 ', le32(0), [0, 0, 0, 0x9d, 0x01, 0x2a], le16(800), le16(600), [0]), { width: 800, height: 600 }],
    ['WebP lossless', bytes('RIFF', le32(0), 'WEBP', 'VP8L', le32(0), [0x2f], le32((99) | (49 << 14)), [0, 0, 0, 0, 0]), { width: 100, height: 50 }],
    ['WebP extended', bytes('RIFF', le32(0), 'WEBP', 'VP8X', le32(10), [0, 0, 0, 0], le24(59999), le24(59999)), { width: 60000, height: 60000 }],
    ['JPEG after an APP0 segment', bytes([0xff, 0xd8, 0xff, 0xe0], [0, 4, 0, 0], [0xff, 0xc0, 0, 17, 8], [0x01, 0x2c], [0x01, 0x90], [3, 0, 0]), { width: 400, height: 300 }],
    ['SVG', bytes('<svg width="10" height="10"/>'), null],
    ['a PNG cut short', png(10, 10).slice(0, 20), null],
    ['a zero-sized GIF', bytes('GIF87a', le16(0), le16(10), [0, 0]), null],
  ])('the size a %s declares', (_label, data, size) => expect(declaredPictureSize(data)).toEqual(size));

  it('reads base64 data: addresses only', () => {
    expect(dataUrlBlob(toDataUrl(png(1, 1))).type).toBe('image/png');
    for (const bad of ['javascript:alert(1)', 'data:image/png,raw', 'data:image/png;base64,@@@', 'https://example.invalid/a.png']) {
      expect(() => dataUrlBlob(bad)).toThrow(PictureError);
    }
  });
});

describe('mergeBranding', () => {
  it('lays stored members over the base, keeps stored pictures of any text form and drops members of the wrong shape', () => {
    const svg = 'data:image/svg+xml;base64,PHN2Zz4=';
    const merged = mergeBranding(defaultBranding(), {
      companyName: 'Silva Traders',
      companyEmail: 42,
      logo: { file: 'data:image/png;base64,AAAA' },
      seal: { file: svg },
      signature: 'oops',
      voucherLogo: { file: 7 },
      extra: { kept: true },
    });
    expect(merged.companyName).toBe('Silva Traders');
    expect(merged.companyEmail).toBe('');
    expect(merged.logo).toEqual({ file: 'data:image/png;base64,AAAA' });
    expect(merged.seal).toEqual({ file: svg });
    expect(merged.signature).toEqual({ file: null });
    expect(merged.voucherLogo).toEqual({ file: null });
    expect(merged.extra).toEqual({ kept: true });
  });
});

describe('restored pictures', () => {
  it('re-encodes the ones that decode and names the ones refused, leaving them out', async () => {
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue({} as never);
    vi.spyOn(HTMLCanvasElement.prototype, 'toDataURL').mockReturnValue('data:image/png;base64,UkVFTkNPREVE');
    const decode = vi.fn(async () => ({ width: 20, height: 10, draw: () => undefined }));
    const { branding, refused } = await restoredPictures(
      {
        logo: { file: toDataUrl(png(20, 10)) },
        seal: { file: toDataUrl(png(60000, 60000)) },
        signature: { file: 'data:image/svg+xml;base64,PHN2Zz4=' },
        voucherLogo: { file: null },
        companyName: 'Silva',
      },
      decode,
    );
    expect(branding).toEqual({ logo: { file: 'data:image/png;base64,UkVFTkNPREVE' }, voucherLogo: { file: null }, companyName: 'Silva' });
    expect(refused).toEqual(['seal', 'signature']);
    expect(decode).toHaveBeenCalledTimes(1);
  });
});
