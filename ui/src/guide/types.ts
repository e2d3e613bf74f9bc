// The guide document: the built-in edition and the signed online one share this shape.
export type LangText = Partial<Record<string, string>> | string | null | undefined;

export interface GuideFigure {
  src?: Record<string, string>;
  alt?: LangText;
}

export interface GuideBlock {
  type: string;
  [field: string]: unknown;
}

export interface GuideTocEntry {
  n: number;
  slug: string;
  name: LangText;
  ready?: boolean;
}

export interface GuideChapter {
  n: number;
  slug: string;
  updated?: string;
  title: LangText;
  lead?: LangText;
  description?: LangText;
  blocks: GuideBlock[];
}

export interface GuideDocument {
  toc: GuideTocEntry[];
  chapters: GuideChapter[];
  schemaVersion?: number;
  version?: number;
  release?: string;
  images?: Record<string, string>;
}

export interface OnlineGuide {
  version: number;
  guide: GuideDocument;
  images: Record<string, string>;
}

// A language text in the chosen language, else English, else empty.
export function textIn(text: unknown, lang: string): string {
  if (typeof text === 'string') return text;
  if (!text || typeof text !== 'object') return '';
  const t = text as Record<string, unknown>;
  const own = t[lang];
  if (typeof own === 'string' && own !== '') return own;
  return typeof t.en === 'string' ? t.en : '';
}
