// The built-in pictures: one script module per picture and language, loaded when first shown
// and kept for the page's life.
const modules = import.meta.glob<{ default: string }>('../guide-data/img/*.ts');

export const guidePictureModules: Record<string, () => Promise<{ default: string }>> = Object.fromEntries(
  Object.entries(modules).map(([file, load]) => [file.replace(/\.ts$/, '.svg'), load]),
);

const loaded = new Map<string, string>();

export function cachedPicture(src: string): string | undefined {
  return loaded.get(src);
}

// The picture's SVG text, or null for an unknown path or a failed load.
export async function loadPicture(src: string): Promise<string | null> {
  const hit = loaded.get(src);
  if (hit !== undefined) return hit;
  const load = guidePictureModules['../guide-data/' + src];
  if (!load) return null;
  try {
    const svg = (await load()).default;
    if (typeof svg !== 'string') return null;
    loaded.set(src, svg);
    return svg;
  } catch (e) {
    console.error('User Guide picture not loaded:', src, e);
    return null;
  }
}
