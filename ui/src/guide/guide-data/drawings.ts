// Schematic drawings for the built-in guide's pictures. Each picture module calls one of these
// with the wording of its language; the result is the SVG text the guide inserts.
const light = '--ill-bg:#f8fafc;--ill-body:#e2e8f0;--ill-body-line:#94a3b8;--ill-slot:#64748b;--ill-tray:#ffffff;--ill-tray-line:#cbd5e1;--ill-cheque:#fff7ed;--ill-cheque-line:#ea580c;--ill-cheque-ink:#fdba74;--ill-date:#c2410c;--ill-guide:#1d4ed8;--ill-arrow:#0b1f3a;--ill-text:#0b1f3a';
const dark = '--ill-bg:#0f1b2e;--ill-body:#1e293b;--ill-body-line:#475569;--ill-slot:#94a3b8;--ill-tray:#13213a;--ill-tray-line:#334155;--ill-cheque:#2a1a10;--ill-cheque-line:#fb923c;--ill-cheque-ink:#9a3412;--ill-date:#fdba74;--ill-guide:#60a5fa;--ill-arrow:#e2e8f0;--ill-text:#e2e8f0';
const style =
  `.vesk-ill{${light};font-family:Inter,"Noto Sans Sinhala","Noto Sans Tamil","Segoe UI","Nirmala UI",sans-serif}` +
  `.dark .vesk-ill{${dark}}.light .vesk-ill{${light}}` +
  `@media (prefers-color-scheme:dark){svg.vesk-ill:root{${dark}}}`;

const esc = (s: string) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const v = (name: string) => `var(--ill-${name})`;

function frame(w: number, h: number, desc: string, body: string): string {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" class="vesk-ill" viewBox="0 0 ${w} ${h}" role="img" aria-label="${esc(desc)}">` +
    `<title>${esc(desc)}</title><style>${style}</style>` +
    `<defs><marker id="ah" viewBox="0 0 10 10" refX="8" refY="5" markerWidth="6" markerHeight="6" orient="auto-start-reverse"><path d="M0 0L10 5L0 10z" fill="${v('arrow')}"/></marker></defs>` +
    `<rect width="${w}" height="${h}" rx="10" fill="${v('bg')}"/>${body}</svg>`
  );
}

const box = (x: number, y: number, w: number, h: number, fill = v('tray'), stroke = v('tray-line'), rx = 6, strokeWidth = 1.5) =>
  `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${rx}" fill="${fill}" stroke="${stroke}" stroke-width="${strokeWidth}"/>`;
const text = (x: number, y: number, s: string, size = 11, anchor = 'middle', fill = v('text'), weight = 400) =>
  `<text x="${x}" y="${y}" font-size="${size}" text-anchor="${anchor}" fill="${fill}" font-weight="${weight}">${esc(s)}</text>`;
const arrow = (x1: number, y1: number, x2: number, y2: number, dash = false) =>
  `<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}" stroke="${v('arrow')}" stroke-width="2" marker-end="url(#ah)"${dash ? ' stroke-dasharray="4 3"' : ''}/>`;
const button = (x: number, y: number, w: number, s: string, primary = true) =>
  box(x, y, w, 24, primary ? v('guide') : v('tray'), v('guide'), 5) + text(x + w / 2, y + 16, s, 10.5, 'middle', primary ? '#ffffff' : v('text'), 600);

// A cheque leaf: date boxes top right, payee and words lines, amount box.
function cheque(x: number, y: number, w: number, h: number, dateLabel = '', rotate = 0): string {
  const inner =
    box(0, 0, w, h, v('cheque'), v('cheque-line'), 4) +
    box(w * 0.62, h * 0.1, w * 0.32, h * 0.16, v('tray'), v('date'), 2) +
    (dateLabel ? text(w * 0.78, h * 0.22, dateLabel, Math.max(7, h * 0.11), 'middle', v('date'), 600) : '') +
    `<line x1="${w * 0.08}" y1="${h * 0.42}" x2="${w * 0.9}" y2="${h * 0.42}" stroke="${v('cheque-ink')}" stroke-width="2"/>` +
    `<line x1="${w * 0.08}" y1="${h * 0.6}" x2="${w * 0.6}" y2="${h * 0.6}" stroke="${v('cheque-ink')}" stroke-width="2"/>` +
    box(w * 0.66, h * 0.52, w * 0.26, h * 0.16, v('tray'), v('cheque-line'), 2) +
    `<line x1="${w * 0.62}" y1="${h * 0.86}" x2="${w * 0.92}" y2="${h * 0.86}" stroke="${v('cheque-ink')}" stroke-width="1.5"/>`;
  const cx = w / 2;
  const cy = h / 2;
  return `<g transform="translate(${x} ${y})${rotate ? ` rotate(${rotate} ${cx} ${cy})` : ''}">${inner}</g>`;
}

function printer(x: number, y: number, w: number, h: number): string {
  return box(x, y, w, h, v('body'), v('body-line'), 10) + box(x + w * 0.15, y + h * 0.55, w * 0.7, 8, v('slot'), v('slot'), 3);
}

export type Labels = string[];

export const installUpdate = (d: string, [title, msg, now, later]: Labels) =>
  frame(340, 210, d, box(40, 30, 260, 150, v('tray'), v('tray-line'), 10) + box(40, 30, 260, 32, v('guide'), v('guide'), 10) + text(170, 51, title, 13, 'middle', '#ffffff', 700) + text(170, 100, msg, 11.5) + button(70, 135, 95, now) + button(175, 135, 95, later, false));

export const wizardSteps = (d: string, [s1, s2, s3, s4]: Labels) => {
  const steps = [s1, s2, s3, s4].map((s, i) => box(20 + i * 80, 20, 70, 26, i === 1 ? v('guide') : v('tray'), v('guide'), 13) + text(55 + i * 80, 37, `${i + 1}. ${s}`, 9.5, 'middle', i === 1 ? '#ffffff' : v('text'), 600)).join('');
  const pics = [0, 1, 2, 3].map((i) => box(30 + i * 74, 80, 62, 90, v('tray'), i === 2 ? v('guide') : v('tray-line'), 6, i === 2 ? 3 : 1.5) + printer(38 + i * 74, 100, 46, 40)).join('');
  return frame(340, 210, d, steps + pics);
};

export const turnCheque = (d: string, [normal, turned, first]: Labels) =>
  frame(340, 200, d, cheque(15, 50, 130, 66) + text(80, 140, normal) + arrow(155, 83, 195, 83) + cheque(205, 66, 130, 66, '', 90) + text(175, 105, turned, 10) + text(270, 184, first, 9.5, 'middle', v('date'), 700));

const tray = (x: number, y: number, w: number, h: number) => box(x, y, w, h, v('tray'), v('tray-line'), 4);
const guideBar = (x: number, y: number, h: number) => `<rect x="${x}" y="${y}" width="6" height="${h}" rx="2" fill="${v('guide')}"/>`;

export const centreFeed = (d: string, [label, first]: Labels) =>
  frame(280, 210, d, printer(30, 120, 220, 70) + tray(60, 20, 160, 110) + guideBar(88, 30, 90) + guideBar(186, 30, 90) + cheque(96, 30, 88, 80, '', 0) + arrow(140, 115, 140, 140) + text(140, 205, label, 10) + text(140, 15, first, 9, 'middle', v('date'), 700));

export const sideFeed = (d: string, [label, first]: Labels) =>
  frame(280, 210, d, printer(30, 120, 220, 70) + tray(60, 20, 160, 110) + guideBar(124, 30, 90) + cheque(132, 30, 80, 80) + `<rect x="212" y="25" width="6" height="100" fill="${v('slot')}"/>` + arrow(172, 115, 172, 140) + text(140, 205, label, 10) + text(140, 15, first, 9, 'middle', v('date'), 700));

export const laserFeed = (d: string, [label, first]: Labels) =>
  frame(280, 210, d, printer(30, 30, 220, 90) + tray(60, 120, 160, 70) + guideBar(90, 128, 56) + guideBar(184, 128, 56) + cheque(98, 130, 84, 52) + arrow(140, 130, 140, 110) + text(140, 204, label, 10) + text(140, 22, first, 9, 'middle', v('date'), 700));

export const paperSize = (d: string, [a4, small]: Labels) =>
  frame(340, 210, d, box(40, 20, 110, 156, v('tray'), v('tray-line'), 2) + cheque(50, 30, 90, 46) + text(95, 196, a4) + cheque(205, 64, 100, 52, '', 90) + text(255, 196, small));

export const testSheet = (d: string, [title, edge]: Labels) =>
  frame(340, 210, d, box(40, 30, 260, 132, v('tray'), v('tray-line'), 2) + `<rect x="55" y="45" width="230" height="102" fill="none" stroke="${v('cheque-line')}" stroke-dasharray="6 4" stroke-width="1.5"/>` + `<path d="M170 70v52M144 96h52" stroke="${v('guide')}" stroke-width="1.5"/>` + Array.from({ length: 12 }, (_, i) => `<line x1="${60 + i * 19}" y1="150" x2="${60 + i * 19}" y2="${i % 5 === 0 ? 140 : 145}" stroke="${v('slot')}"/>`).join('') + arrow(170, 190, 170, 168) + text(170, 22, title, 11, 'middle', v('text'), 700) + text(240, 196, edge, 9.5));

export const calibSheet = (d: string, [title, a, b]: Labels) => {
  const cross = (x: number, y: number, l: string) => `<path d="M${x - 10} ${y}h20M${x} ${y - 10}v20" stroke="${v('guide')}" stroke-width="2"/>` + text(x + 16, y + 4, l, 11, 'start', v('guide'), 700);
  return frame(340, 210, d, box(35, 35, 270, 136, v('tray'), v('cheque-line'), 2) + cross(65, 62, a) + cross(270, 145, b) + text(170, 26, title, 11, 'middle', v('text'), 700) + text(170, 190, '178 × 90 mm', 10));
};

export const fineTune = (d: string, [title]: Labels) => {
  const pad = (x: number, y: number, p: string) => box(x, y, 26, 26, v('tray'), v('guide'), 5) + `<path d="${p}" fill="${v('guide')}"/>`;
  return frame(340, 210, d,
    `<rect x="30" y="50" width="150" height="22" fill="none" stroke="${v('slot')}" stroke-dasharray="4 3"/><rect x="30" y="100" width="150" height="22" fill="none" stroke="${v('slot')}" stroke-dasharray="4 3"/>` +
      text(115, 62, 'ABC Traders', 12, 'middle', v('cheque-line'), 600) + text(115, 112, '25,000.00', 12, 'middle', v('cheque-line'), 600) +
      pad(255, 60, 'M268 66l7 10h-14z') + pad(255, 120, 'M268 140l7-10h-14z') + pad(225, 90, 'M231 103l10-7v14z') + pad(285, 90, 'M305 103l-10-7v14z') +
      text(170, 190, title, 11));
};

export const calibOrLayout = (d: string, [all, one, calib, layout]: Labels) =>
  frame(340, 210, d,
    [0, 1, 2].map((i) => cheque(20 + i * 8, 25 + i * 22, 110, 50)).join('') + arrow(100, 140, 140, 140) + text(85, 160, all, 10) + text(85, 178, calib, 10.5, 'middle', v('guide'), 700) +
      cheque(205, 40, 110, 55) + `<rect x="265" y="70" width="50" height="14" fill="none" stroke="${v('date')}" stroke-width="2"/>` + text(260, 160, one, 10) + text(260, 178, layout, 10.5, 'middle', v('guide'), 700));

export const coordinates = (d: string, [x, y]: Labels) =>
  frame(340, 210, d, cheque(60, 40, 220, 110) + arrow(60, 30, 150, 30) + text(160, 34, x, 12, 'start', v('guide'), 700) + arrow(48, 40, 48, 130) + text(44, 150, y, 12, 'end', v('guide'), 700));

export const layoutUpdate = (d: string, [title, b1, b2, apply, later, undo]: Labels) => {
  const tick = (yy: number, s: string) => box(60, yy, 14, 14, v('guide'), v('guide'), 3) + `<path d="M63 ${yy + 7}l3 4 6-8" stroke="#fff" stroke-width="2" fill="none"/>` + text(82, yy + 11, s, 11, 'start');
  return frame(340, 210, d, box(40, 16, 260, 140, v('tray'), v('tray-line'), 10) + text(170, 38, title, 12, 'middle', v('text'), 700) + tick(56, b1) + tick(80, b2) + button(60, 116, 100, apply) + button(175, 116, 100, later, false) + button(120, 172, 100, undo, false));
};

export const sendLayout = (d: string, [file, sent]: Labels) =>
  frame(340, 210, d, cheque(20, 40, 100, 50) + arrow(128, 65, 158, 65) + box(165, 30, 60, 72, v('tray'), v('tray-line'), 4) + text(195, 72, 'JSON', 12, 'middle', v('guide'), 700) + arrow(232, 65, 262, 65) + `<circle cx="295" cy="65" r="26" fill="${v('guide')}"/><path d="M283 60h24v14h-16l-8 6z" fill="#fff"/>` + text(195, 125, file, 10) + text(295, 112, sent, 10));

export const chequeForm = (d: string, [bank, date, payee, amount, print]: Labels) => {
  const field = (yy: number, l: string) => text(40, yy, l, 10, 'start', v('slot'), 600) + box(40, yy + 4, 260, 20, v('tray'), v('tray-line'), 4);
  return frame(340, 210, d, field(20, bank) + field(58, date) + field(96, payee) + field(134, amount) + button(190, 180, 110, print));
};

export const printMenu = (d: string, [print, dialog, setup, to]: Labels) =>
  frame(340, 210, d, button(40, 30, 200, print) + box(240, 30, 30, 24, v('guide'), v('guide'), 5) + '<path d="M249 40l6 6 6-6" stroke="#fff" stroke-width="2" fill="none"/>' + box(40, 62, 230, 110, v('tray'), v('tray-line'), 6) + text(56, 88, dialog, 11, 'start') + text(56, 118, setup, 11, 'start') + `<line x1="50" y1="134" x2="260" y2="134" stroke="${v('tray-line')}"/>` + text(56, 158, to, 10, 'start', v('slot')));

export const brandingAssets = (d: string, [logo, seal, sign]: Labels) =>
  frame(340, 210, d, cheque(30, 30, 280, 140) + `<circle cx="62" cy="58" r="16" fill="${v('guide')}"/>` + text(62, 92, logo, 9.5, 'middle', v('guide'), 700) + `<circle cx="225" cy="128" r="14" fill="none" stroke="${v('date')}" stroke-width="2.5"/>` + `<path d="M250 136c8-14 14 4 22-8s10 6 16-2" stroke="${v('arrow')}" stroke-width="2" fill="none"/>` + text(225, 190, seal, 9.5) + text(272, 190, sign, 9.5));

export const voucherBalance = (d: string, [chq, voucher, total]: Labels) =>
  frame(340, 210, d, cheque(15, 50, 130, 66) + text(80, 135, `${chq} 25,000.00`, 10, 'middle', v('text'), 700) + text(167, 88, '=', 22, 'middle', v('arrow'), 700) + box(190, 25, 135, 150, v('tray'), v('tray-line'), 4) + text(257, 45, voucher, 11, 'middle', v('text'), 700) + ['15,000.00', '7,500.00', '2,500.00'].map((a, i) => text(310, 72 + i * 22, a, 10.5, 'end')).join('') + `<line x1="205" y1="130" x2="312" y2="130" stroke="${v('arrow')}"/>` + text(310, 150, `${total} 25,000.00`, 10.5, 'end', v('guide'), 700));

export const cancelOrDelete = (d: string, [printed, del, cancel]: Labels) =>
  frame(340, 210, d, `<line x1="30" y1="100" x2="315" y2="100" stroke="${v('arrow')}" stroke-width="2" marker-end="url(#ah)"/>` + `<rect x="40" y="88" width="100" height="24" rx="4" fill="${v('guide')}" opacity=".25"/>` + `<circle cx="40" cy="100" r="6" fill="${v('guide')}"/>` + text(40, 78, printed, 10, 'start', v('text'), 700) + text(90, 140, del, 10, 'middle', v('guide'), 700) + text(90, 156, '0 – 5 min', 9.5) + text(240, 140, cancel, 10, 'middle', v('date'), 700) + text(240, 156, '> 5 min', 9.5));

export const backupCopies = (d: string, [file, pc, usb]: Labels) =>
  frame(340, 210, d, box(30, 50, 100, 70, v('body'), v('body-line'), 6) + box(65, 120, 30, 14, v('body-line'), v('body-line'), 2) + text(80, 160, pc, 10) + box(140, 40, 56, 70, v('tray'), v('tray-line'), 4) + text(168, 80, 'JSON', 11, 'middle', v('guide'), 700) + text(168, 128, file, 9) + arrow(200, 75, 240, 75) + box(250, 55, 60, 38, v('guide'), v('guide'), 6) + box(310, 64, 14, 20, v('slot'), v('slot'), 2) + text(285, 120, usb, 10));

export const pinRecovery = (d: string, [request, response, pin]: Labels) =>
  frame(340, 210, d, box(20, 30, 140, 50, v('tray'), v('tray-line'), 6) + text(90, 50, request, 10, 'middle', v('slot'), 600) + text(90, 68, 'K7Q2-9XRM-44TD', 11, 'middle', v('guide'), 700) + arrow(160, 55, 215, 55) + text(270, 60, 'Orvantix', 12, 'middle', v('text'), 700) + arrow(270, 75, 240, 120) + box(60, 120, 220, 70, v('tray'), v('tray-line'), 6) + text(170, 140, response, 10, 'middle', v('slot'), 600) + text(170, 158, 'XM3P-… ', 11, 'middle', v('guide'), 700) + text(170, 180, pin + ' ••••••', 10));

export const diagnostics = (d: string, [support, diag, copy, maker]: Labels) =>
  frame(340, 210, d, button(15, 90, 75, support, false) + arrow(92, 102, 108, 102) + button(110, 90, 75, diag, false) + arrow(187, 102, 203, 102) + button(205, 90, 70, copy) + arrow(277, 102, 290, 102) + `<circle cx="310" cy="102" r="16" fill="${v('guide')}"/>` + text(310, 140, maker, 10));
