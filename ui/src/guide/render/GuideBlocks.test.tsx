import { render, screen, waitFor } from '@testing-library/react';
import { describe, expect, test } from 'vitest';
import GuideBlocks from './GuideBlocks';
import { guidePictureModules } from './pictures';

const show = (blocks: unknown[], lang = 'en', images: Record<string, string> | null = null) => render(<GuideBlocks blocks={blocks} ctx={{ lang, images }} />).container;
const L = (en: string, si = '', ta = '') => ({ en, si, ta });
const figure = { src: { en: 'img/a-en.svg', si: 'img/a-si.svg' }, alt: L('A drawing', 'සිතුවම') };

describe('block types', () => {
  test('a callout of kind warn or anything else, with title, paragraphs, definitions and id', () => {
    const c = show([
      { type: 'callout', kind: 'warn', id: 'careful', title: L('Careful'), paras: [L('One'), L('Two')], defs: [{ term: L('X'), desc: L('moves right') }] },
      { type: 'callout', kind: 'other', paras: [L('Tip text')] },
    ]);
    const [warn, tip] = c.querySelectorAll('.guide-callout');
    expect(warn).toHaveClass('guide-callout-warn');
    expect(warn.id).toBe('careful');
    expect(warn.querySelector('h4')).toHaveTextContent('Careful');
    expect(warn.querySelectorAll('p')).toHaveLength(2);
    expect(warn.querySelector('.guide-callout-defs dt')).toHaveTextContent('X');
    expect(warn.querySelector('.guide-callout-defs dd')).toHaveTextContent('moves right');
    expect(tip).toHaveClass('guide-callout-tip');
    expect(tip.querySelector('h4')).toBeNull();
  });

  test('sections nest and carry their guide- ids', () => {
    const c = show([{ type: 'section', id: 'outer', title: L('Outer'), blocks: [{ type: 'section', id: 'inner', title: L('Inner'), blocks: [{ type: 'p', text: L('Deep') }] }] }]);
    expect(c.querySelector('#guide-outer > .guide-h2')).toHaveTextContent('Outer');
    expect(c.querySelector('#guide-outer #guide-inner .guide-p')).toHaveTextContent('Deep');
  });

  test('paragraphs, muted or not', () => {
    const c = show([{ type: 'p', text: L('Plain') }, { type: 'p', text: L('Grey'), muted: true }]);
    const [plain, grey] = c.querySelectorAll('.guide-p');
    expect(plain).not.toHaveClass('muted');
    expect(grey).toHaveClass('muted');
  });

  test('a table cell with code shows a badge in every language', () => {
    for (const lang of ['en', 'si', 'ta']) {
      const c = show([{ type: 'table', head: [L('Key', 'යතුර')], rows: [[{ code: 'Alt + R' }, L('Reports', 'වාර්තා')]] }], lang);
      expect(c.querySelector('.guide-table-wrap .guide-table td .guide-code')).toHaveTextContent('Alt + R');
      expect(c.querySelectorAll('.guide-table td')[1]).toHaveTextContent(lang === 'si' ? 'වාර්තා' : 'Reports');
      c.remove();
    }
  });

  test('steps, definitions and questions', () => {
    const c = show([
      { type: 'steps', models: L('Inkjets'), intro: L('Do this:'), steps: [L('First'), L('Second')] },
      { type: 'defs', items: [{ term: L('Y'), desc: L('moves down') }] },
      { type: 'faq', items: [{ q: L('Why?'), a: L('Because.') }, { q: L('How?'), a: L('So.') }] },
    ]);
    expect(c.querySelector('.guide-card .guide-models')).toHaveTextContent('Inkjets');
    expect([...c.querySelectorAll('.guide-steps-list li')].map((li) => li.textContent)).toEqual(['First', 'Second']);
    expect(c.querySelector('.guide-defs dt')).toHaveTextContent('Y');
    expect(c.querySelectorAll('.guide-faq > div')).toHaveLength(2);
    expect(c.querySelector('.guide-faq-a')).toHaveTextContent('Because.');
  });

  test('a printer card: picture, kicker, title, models, steps and its note', () => {
    const c = show(
      [{ type: 'printerCard', id: 'rear', kicker: L('Centre feed'), title: L('Rear tray'), models: L('Most inkjets'), steps: [L('Centre it')], figure, note: { kind: 'warn', text: L('Check the guides') } }],
      'en',
      { 'img/a-en.svg': 'data:image/svg+xml;charset=utf-8,%3Csvg%2F%3E' },
    );
    const card = c.querySelector('#guide-rear.guide-printer-card')!;
    expect(card.querySelector('.guide-kicker')).toHaveTextContent('Centre feed');
    expect(card.querySelector('.guide-card-title')).toHaveTextContent('Rear tray');
    expect(card.querySelector('.guide-steps-list')).toHaveTextContent('Centre it');
    expect(card.querySelector('.guide-callout-warn')).toHaveTextContent('Check the guides');
    expect(card.querySelector('img.guide-ill-img')).toHaveAttribute('alt', 'A drawing');
  });

  test('a block of another type shows nothing', () => {
    expect(show([{ type: 'video', src: 'x.mp4' }, null, 'text']).innerHTML).toBe('');
  });
});

describe('texts and pictures', () => {
  test('texts are text, never markup', () => {
    const c = show([{ type: 'p', text: L('<img src=x onerror="alert(1)"><b>bold</b>') }]);
    expect(c.querySelector('img, b')).toBeNull();
    expect(c.querySelector('.guide-p')!.textContent).toBe('<img src=x onerror="alert(1)"><b>bold</b>');
  });

  test('a language missing or empty falls back to English', () => {
    const c = show([{ type: 'p', text: { en: 'English only' } }, { type: 'p', text: L('Also English', '') }], 'ta');
    expect([...c.querySelectorAll('.guide-p')].map((p) => p.textContent)).toEqual(['English only', 'Also English']);
  });

  test("an online picture is an image of the chosen language's path, else English; no entry leaves an empty frame", () => {
    const images = { 'img/a-si.svg': 'data:image/svg+xml;charset=utf-8,si', 'img/a-en.svg': 'data:image/svg+xml;charset=utf-8,en' };
    expect(show([{ type: 'textFigure', text: L('T'), figure }], 'si', images).querySelector('img')).toHaveAttribute('src', images['img/a-si.svg']);
    expect(show([{ type: 'textFigure', text: L('T'), figure }], 'ta', images).querySelector('img')).toHaveAttribute('src', images['img/a-en.svg']);
    const empty = show([{ type: 'textFigure', text: L('T'), figure: { src: { en: 'img/none.svg' } } }], 'en', images);
    expect(empty.querySelector('.guide-text-figure .guide-figure')).toBeInTheDocument();
    expect(empty.querySelector('img, svg')).toBeNull();
  });

  test('built-in pictures are loaded from their module and drawn inline; an unknown path stays empty', async () => {
    expect(Object.keys(guidePictureModules)).toHaveLength(66);
    const c = show([
      { type: 'textFigure', text: L('T'), figure: { src: { en: 'img/install-update-en.svg', ta: 'img/install-update-ta.svg' }, alt: L('Update') } },
      { type: 'textFigure', text: L('U'), figure: { src: { en: 'img/missing-en.svg' } } },
    ], 'ta');
    await waitFor(() => expect(c.querySelector('svg.vesk-ill')).toBeInTheDocument());
    expect(c.querySelector('svg.vesk-ill title')!.textContent).toMatch(/புதுப்பிப்பு/);
    expect(c.querySelectorAll('svg')).toHaveLength(1);
    expect(screen.getAllByRole('img')[0]).toHaveAttribute('aria-label', 'Update');
  });
});
