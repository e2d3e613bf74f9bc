import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, test } from 'vitest';
import { applyUiLanguage, i18n } from '../i18n';
import { installFakeBridge } from '../test/fakeBridge';
import { builtInGuide } from './builtInGuide';
import LegalDisclaimerModal from './LegalDisclaimerModal';
import { builtInGuideVersion, resetOnlineGuideForTests } from './onlineGuide';
import UserGuideModal from './UserGuideModal';

const online = {
  schemaVersion: 1,
  version: builtInGuideVersion + 1,
  release: '2.1.0',
  toc: [{ n: 1, slug: 'news', name: { en: 'What is new' } }],
  chapters: [{ n: 1, slug: 'news', title: { en: 'News' }, lead: { en: 'Fresh' }, blocks: [{ type: 'textFigure', text: { en: 'Hi' }, figure: { src: { en: 'img/n.svg' }, alt: { en: 'N' } } }] }],
  images: { 'img/n.svg': 'ab'.repeat(32) },
};

beforeEach(() => {
  resetOnlineGuideForTests();
  applyUiLanguage('en');
});

const activeTab = () => document.querySelector('.lang-tab-btn.active')?.textContent;

describe('the guide dialog', () => {
  test('nine built-in chapters in all three languages, each with title, lead and blocks', () => {
    expect(builtInGuide.chapters.map((c) => c.slug)).toEqual(['install', 'printers', 'alignment', 'cheques', 'branding', 'vouchers', 'reports', 'backup', 'help']);
    for (const c of builtInGuide.chapters) {
      for (const lang of ['en', 'si', 'ta'] as const) expect((c.title as Record<string, string>)[lang]).toBeTruthy();
      expect(c.blocks.length).toBeGreaterThan(0);
    }
    const paths = new Set(JSON.stringify(builtInGuide).match(/img\/[\w-]+\.svg/g));
    expect(paths.size).toBe(66);
  });

  test('opens in the interface language; its tabs change only the guide', async () => {
    installFakeBridge({ load_cached_guide: () => null, refresh_remote_guide: () => null });
    applyUiLanguage('ta');
    render(<UserGuideModal isOpen onClose={() => undefined} />);
    expect(activeTab()).toBe('தமிழ்');
    expect(screen.getByRole('dialog')).toHaveAttribute('lang', 'ta');
    expect(document.querySelectorAll('.guide-nav-btn')).toHaveLength(9);
    fireEvent.click(screen.getByRole('tab', { name: 'English' }));
    expect(activeTab()).toBe('English');
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Installing and updating Vesk');
    expect(i18n.language).toBe('ta');
    expect(document.querySelector('.guide-modal-footer .ui-btn--primary')).toHaveTextContent('Understood (Close Guide)');
  });

  test('the chapter prop and the sidebar choose the chapter; closed renders nothing', async () => {
    installFakeBridge({ load_cached_guide: () => null, refresh_remote_guide: () => null });
    const { rerender } = render(<UserGuideModal isOpen={false} onClose={() => undefined} chapter="backup" />);
    expect(document.querySelector('.guide-modal-overlay')).toBeNull();
    rerender(<UserGuideModal isOpen onClose={() => undefined} chapter="backup" />);
    expect(document.querySelector('.guide-nav-btn.active')).toHaveTextContent('Backup & security');
    fireEvent.click(screen.getByRole('button', { name: /Payment vouchers/ }));
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Payment vouchers');
  });

  test('an accepted online edition replaces the built-in one, its pictures as images', async () => {
    installFakeBridge({
      load_cached_guide: () => ({ version: online.version, body: JSON.stringify(online), images: { 'img/n.svg': '<svg xmlns="http://www.w3.org/2000/svg"/>' } }),
      refresh_remote_guide: () => null,
    });
    render(<UserGuideModal isOpen onClose={() => undefined} />);
    await waitFor(() => expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('News'));
    expect(document.querySelector('.guide-nav-btn')).toHaveTextContent('What is new');
    expect(document.querySelector('img.guide-ill-img')!.getAttribute('src')).toMatch(/^data:image\/svg\+xml;charset=utf-8,%3Csvg/);
  });
});

describe('the legal notice', () => {
  test('tabs switch the document and the print caption, and the choice is kept', () => {
    const { unmount } = render(<LegalDisclaimerModal isOpen onClose={() => undefined} />);
    expect(screen.getByRole('button', { name: /Print \(EN\)/ })).toBeInTheDocument();
    expect(document.querySelector('#printable-legal-content .legal-doc-header h1')).toHaveTextContent('VESK');
    expect([...document.querySelectorAll('.legal-link')].map((a) => a.textContent)).toEqual(['updates.vesk.lk/privacy/', 'updates.vesk.lk/terms/']);
    fireEvent.click(screen.getByRole('tab', { name: 'தமிழ்' }));
    expect(screen.getByRole('button', { name: /Print \(TA\)/ })).toBeInTheDocument();
    expect(document.querySelector('.legal-section.alert-box')).toHaveTextContent('ORVANTIX');
    expect([...document.querySelectorAll('.legal-link')].map((a) => a.getAttribute('href'))).toEqual(['https://updates.vesk.lk/ta/privacy/', 'https://updates.vesk.lk/ta/terms/']);
    unmount();
    render(<LegalDisclaimerModal isOpen onClose={() => undefined} />);
    expect(activeTab()).toBe('தமிழ்');
    fireEvent.click(screen.getByRole('tab', { name: 'English' }));
  });

  test('a link opens in the system browser and never navigates the page', async () => {
    const bridge = installFakeBridge({ 'plugin:opener|open_url': () => null });
    render(<LegalDisclaimerModal isOpen onClose={() => undefined} />);
    const link = document.querySelector('.legal-link') as HTMLAnchorElement;
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    act(() => void link.dispatchEvent(click));
    expect(click.defaultPrevented).toBe(true);
    await waitFor(() => expect(bridge).toHaveBeenCalledWith('plugin:opener|open_url', { url: 'https://updates.vesk.lk/privacy/' }));
  });

  test('printing marks the body only while the print dialog runs', async () => {
    let finish!: () => void;
    const seen: boolean[] = [];
    installFakeBridge({
      'plugin:printing|print_dialog': (args) => {
        seen.push(document.body.classList.contains('legal-printing'));
        expect(args).toEqual({ pageWidthMm: 210, pageHeightMm: 297 });
        return new Promise<null>((r) => (finish = () => r(null)));
      },
    });
    render(<LegalDisclaimerModal isOpen onClose={() => undefined} />);
    fireEvent.click(screen.getByRole('button', { name: /Print/ }));
    await waitFor(() => expect(seen).toEqual([true]));
    finish();
    await waitFor(() => expect(document.body).not.toHaveClass('legal-printing'));
  });
});
