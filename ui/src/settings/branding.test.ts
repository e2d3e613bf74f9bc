import { describe, expect, it, vi } from 'vitest';
import { cappedSize, defaultBranding, isStorablePicture, mergeBranding, PictureError, pictureToPngDataUrl, PICTURE_MAX_PIXELS } from './branding';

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
    const url = await pictureToPngDataUrl(new Blob(['x']), async () => ({
      width: 4000,
      height: 4000,
      draw: (_ctx, w, h) => drawn.push([w, h]),
      close,
    }));
    expect(url).toBe('data:image/png;base64,iVBORw0KGgo=');
    expect(drawn[0][0] * drawn[0][1]).toBeLessThanOrEqual(PICTURE_MAX_PIXELS);
    expect(close).toHaveBeenCalled();
  });

  it('refuses a file that does not decode', async () => {
    await expect(pictureToPngDataUrl(new Blob(['not a picture']), () => Promise.reject(new Error('bad')))).rejects.toBeInstanceOf(PictureError);
  });
});

describe('mergeBranding', () => {
  it('lays stored members over the base and drops pictures and texts of the wrong shape', () => {
    const merged = mergeBranding(defaultBranding(), {
      companyName: 'Silva Traders',
      companyEmail: 42,
      logo: { file: 'data:image/png;base64,AAAA' },
      seal: { file: 'https://example.invalid/seal.png' },
      signature: 'oops',
      extra: { kept: true },
    });
    expect(merged.companyName).toBe('Silva Traders');
    expect(merged.companyEmail).toBe('');
    expect(merged.logo).toEqual({ file: 'data:image/png;base64,AAAA' });
    expect(merged.seal).toEqual({ file: null });
    expect(merged.signature).toEqual({ file: null });
    expect(merged.extra).toEqual({ kept: true });
  });
});
