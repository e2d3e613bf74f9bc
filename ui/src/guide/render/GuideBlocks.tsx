// The chapter blocks of a guide document. Every text is rendered as text; a downloaded picture
// only ever becomes an image's address, while built-in pictures are our own compiled-in SVG.
import { useEffect, useState } from 'react';
import { textIn, type GuideFigure } from '../types';
import { cachedPicture, loadPicture } from './pictures';

export interface RenderContext {
  lang: string;
  // The accepted online edition's pictures (path -> data address), or null for the built-in ones.
  images: Record<string, string> | null;
}

const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const obj = (v: unknown): Record<string, unknown> => (v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {});
const str = (v: unknown) => (typeof v === 'string' ? v : undefined);

function BuiltInPicture({ src, alt }: { src: string; alt: string }) {
  const [svg, setSvg] = useState<string | null>(() => cachedPicture(src) ?? null);
  useEffect(() => {
    let current = true;
    setSvg(cachedPicture(src) ?? null);
    void loadPicture(src).then((text) => current && setSvg(text));
    return () => {
      current = false;
    };
  }, [src]);
  if (!svg) return <div className="guide-figure" role="img" aria-label={alt} />;
  return <div className="guide-figure" role="img" aria-label={alt} dangerouslySetInnerHTML={{ __html: svg }} />;
}

export function Figure({ figure, ctx }: { figure: unknown; ctx: RenderContext }) {
  const f = obj(figure) as GuideFigure;
  const src = obj(f.src);
  const path = str(src[ctx.lang]) || str(src.en) || '';
  const alt = textIn(f.alt, ctx.lang);
  if (ctx.images) {
    const address = ctx.images[path];
    if (!address || !address.startsWith('data:image/svg+xml')) return <div className="guide-figure" role="img" aria-label={alt} />;
    return (
      <div className="guide-figure light">
        <img className="guide-ill-img" src={address} alt={alt} />
      </div>
    );
  }
  return <BuiltInPicture src={path} alt={alt} />;
}

function Steps({ steps, lang }: { steps: unknown; lang: string }) {
  return (
    <ol className="guide-steps-list">
      {list(steps).map((s, i) => (
        <li key={i}>{textIn(s, lang)}</li>
      ))}
    </ol>
  );
}

function Defs({ items, lang, className }: { items: unknown; lang: string; className: string }) {
  return (
    <dl className={className}>
      {list(items).map((it, i) => (
        <div key={i} style={{ display: 'contents' }}>
          <dt>{textIn(obj(it).term, lang)}</dt>
          <dd>{textIn(obj(it).desc, lang)}</dd>
        </div>
      ))}
    </dl>
  );
}

function Callout({ block, lang }: { block: Record<string, unknown>; lang: string }) {
  const warn = block.kind === 'warn';
  const title = textIn(block.title, lang);
  return (
    <div className={`guide-callout ${warn ? 'guide-callout-warn' : 'guide-callout-tip'}`} id={str(block.id)}>
      {title && <h4>{title}</h4>}
      {list(block.paras).map((p, i) => (
        <p key={i}>{textIn(p, lang)}</p>
      ))}
      {Array.isArray(block.defs) && <Defs items={block.defs} lang={lang} className="guide-callout-defs" />}
    </div>
  );
}

function Cell({ cell, lang }: { cell: unknown; lang: string }) {
  const code = obj(cell).code;
  if (typeof code === 'string') return <code className="guide-code">{code}</code>;
  return <>{textIn(cell, lang)}</>;
}

function Block({ block, ctx }: { block: unknown; ctx: RenderContext }) {
  const b = obj(block);
  const { lang } = ctx;
  const models = textIn(b.models, lang);
  switch (b.type) {
    case 'callout':
      return <Callout block={b} lang={lang} />;
    case 'section':
      return (
        <section className="guide-block-section" id={str(b.id) !== undefined ? `guide-${b.id as string}` : undefined}>
          <h2 className="guide-h2">{textIn(b.title, lang)}</h2>
          <GuideBlocks blocks={list(b.blocks)} ctx={ctx} />
        </section>
      );
    case 'p':
      return <p className={`guide-p${b.muted === true ? ' muted' : ''}`}>{textIn(b.text, lang)}</p>;
    case 'table':
      return (
        <div className="guide-table-wrap">
          <table className="guide-table">
            <thead>
              <tr>
                {list(b.head).map((h, i) => (
                  <th key={i}>{textIn(h, lang)}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {list(b.rows).map((row, r) => (
                <tr key={r}>
                  {list(row).map((cell, c) => (
                    <td key={c}>
                      <Cell cell={cell} lang={lang} />
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      );
    case 'textFigure':
      return (
        <div className="guide-card guide-text-figure">
          <p className="guide-p">{textIn(b.text, lang)}</p>
          <Figure figure={b.figure} ctx={ctx} />
        </div>
      );
    case 'printerCard': {
      const note = obj(b.note);
      return (
        <div className="guide-card guide-printer-card" id={str(b.id) !== undefined ? `guide-${b.id as string}` : undefined}>
          <div>
            <Figure figure={b.figure} ctx={ctx} />
          </div>
          <div>
            <div className="guide-kicker">{textIn(b.kicker, lang)}</div>
            <h3 className="guide-card-title">{textIn(b.title, lang)}</h3>
            {models && <div className="guide-models">{models}</div>}
            <Steps steps={b.steps} lang={lang} />
            {b.note !== undefined && <Callout block={{ kind: note.kind, paras: [note.text] }} lang={lang} />}
          </div>
        </div>
      );
    }
    case 'steps': {
      const intro = textIn(b.intro, lang);
      return (
        <div className="guide-card">
          {models && <div className="guide-models">{models}</div>}
          {intro && <p className="guide-p">{intro}</p>}
          <Steps steps={b.steps} lang={lang} />
        </div>
      );
    }
    case 'defs':
      return (
        <div className="guide-card">
          <Defs items={b.items} lang={lang} className="guide-defs" />
        </div>
      );
    case 'faq':
      return (
        <div className="guide-card guide-faq">
          {list(b.items).map((it, i) => (
            <div key={i}>
              <div className="guide-faq-q">{textIn(obj(it).q, lang)}</div>
              <div className="guide-faq-a">{textIn(obj(it).a, lang)}</div>
            </div>
          ))}
        </div>
      );
    default:
      return null;
  }
}

export default function GuideBlocks({ blocks, ctx }: { blocks: unknown[]; ctx: RenderContext }) {
  return (
    <>
      {blocks.map((b, i) => (
        <Block key={i} block={b} ctx={ctx} />
      ))}
    </>
  );
}
