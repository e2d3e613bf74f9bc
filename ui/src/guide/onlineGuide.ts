// The page's side of the online guide: the signed edition the back end keeps in its cache
// replaces the built-in one only when it passes these gates, and refreshes are rationed.
import { version } from '../../package.json';
import { invoke } from '../shell/invoke';
import type { GuideDocument, OnlineGuide } from './types';

export const builtInGuideVersion = 1796858407;
// The built-in guide is written for this release of the program.
export const GUIDE_RELEASE = version;
export const GUIDE_SCHEMA_VERSIONS = [1];
export const REFRESH_INTERVAL_MS = 600_000;

interface CachedGuide {
  version: number;
  body: string;
  images: Record<string, string>;
}

let accepted: OnlineGuide | null = null;
let firstLoad: Promise<OnlineGuide | null> | null = null;
let running: Promise<number | null> | null = null;
let lastAttempt = 0;
const logged = new Set<string>();

export function logErrorOnce(text: string): void {
  if (logged.has(text)) return;
  logged.add(text);
  invoke('log_system_error', { message: text }).catch(() => undefined);
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

export function isValidGuide(doc: unknown): doc is GuideDocument & { version: number } {
  if (!isObject(doc)) return false;
  if (!GUIDE_SCHEMA_VERSIONS.includes(doc.schemaVersion as number)) return false;
  if (!Number.isSafeInteger(doc.version) || (doc.version as number) < 1) return false;
  if (!Array.isArray(doc.toc)) return false;
  if (!Array.isArray(doc.chapters) || doc.chapters.length === 0) return false;
  if (!doc.chapters.every((c) => isObject(c) && typeof c.slug === 'string' && Array.isArray(c.blocks))) return false;
  return isObject(doc.images);
}

// Three numbers split at "."; a missing or non-numeric part counts as 0.
export function compareReleases(a: string, b: string): number {
  const parts = (r: string) =>
    String(r)
      .split('.')
      .slice(0, 3)
      .map((p) => (/^\d+$/.test(p.trim()) ? Number(p.trim()) : 0));
  const x = parts(a);
  const y = parts(b);
  for (let i = 0; i < 3; i++) {
    const d = (x[i] ?? 0) - (y[i] ?? 0);
    if (d !== 0) return d;
  }
  return 0;
}

const svgAddress = (svg: string) => 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
const failureText = (e: unknown) => (e instanceof Error ? e.message : String(e));

export async function loadOnlineGuide(): Promise<OnlineGuide | null> {
  try {
    const cached = (await invoke('load_cached_guide', {})) as CachedGuide | null;
    if (!cached) return accepted;
    const doc: unknown = JSON.parse(cached.body);
    if (!isValidGuide(doc)) {
      logErrorOnce('User Guide: cached online guide not used - invalid content.');
      return accepted;
    }
    if (doc.version <= builtInGuideVersion || compareReleases(typeof doc.release === 'string' ? doc.release : '', GUIDE_RELEASE) < 0) return accepted;
    const images: Record<string, string> = {};
    for (const [path, svg] of Object.entries(cached.images ?? {})) if (typeof svg === 'string') images[path] = svgAddress(svg);
    accepted = { version: doc.version, guide: doc, images };
    return accepted;
  } catch (e) {
    logErrorOnce(`User Guide: cached online guide not used - ${failureText(e)}.`);
    return accepted;
  }
}

export function loadOnlineGuideOnce(): Promise<OnlineGuide | null> {
  firstLoad ??= loadOnlineGuide();
  return firstLoad;
}

export function currentOnlineGuide(): OnlineGuide | null {
  return accepted;
}

async function refreshOnce(): Promise<number | null> {
  try {
    await loadOnlineGuideOnce();
    const answer = await invoke('refresh_remote_guide', {
      minVersion: Math.max(builtInGuideVersion, accepted?.version ?? 0),
      minRelease: GUIDE_RELEASE,
    });
    if (answer === null || answer === false || answer === undefined) return null;
    const before = accepted?.version;
    const now = await loadOnlineGuide();
    return now && now.version !== before ? now.version : null;
  } catch (e) {
    const text = failureText(e);
    if (text !== 'busy') logErrorOnce(`User Guide update not used (bundled/cached guide kept): ${text}.`);
    return null;
  }
}

export function refreshOnlineGuide({ force = false }: { force?: boolean } = {}): Promise<number | null> {
  if (running) return running;
  if (!force && Date.now() - lastAttempt < REFRESH_INTERVAL_MS) return Promise.resolve(null);
  lastAttempt = Date.now();
  const run = refreshOnce().finally(() => {
    if (running === run) running = null;
  });
  running = run;
  return run;
}

// Tests start each case from a fresh page.
export function resetOnlineGuideForTests(): void {
  accepted = null;
  firstLoad = null;
  running = null;
  lastAttempt = 0;
  logged.clear();
}
