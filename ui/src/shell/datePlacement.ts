// Where the date picker's calendar goes relative to its field, inside the window.

export interface Box {
  top: number;
  bottom: number;
  left: number;
}

export interface CalendarPlacement {
  top: number;
  left: number;
  up: boolean;
  // Set when the calendar is taller than the window allows; it then scrolls.
  maxHeight: number | null;
}

const GAP = 6;
const MARGIN = 8;
const ROOM_SLACK = 14;

const clamp = (v: number, lo: number, hi: number) => Math.max(lo, Math.min(v, hi));

export function placeCalendar(
  field: Box,
  size: { width: number; height: number },
  win: { width: number; height: number },
  dropUp: boolean,
): CalendarPlacement {
  const h = size.height;
  const roomBelow = win.height - field.bottom - ROOM_SLACK;
  const roomAbove = field.top - ROOM_SLACK;
  const up = dropUp ? roomAbove >= h || roomAbove > roomBelow : roomBelow < h && roomAbove > roomBelow;
  const limit = win.height - 2 * MARGIN;
  const maxHeight = h > limit ? limit : null;
  const wantTop = up ? field.top - GAP - h : field.bottom + GAP;
  const top = clamp(wantTop, MARGIN, win.height - Math.min(h, limit) - MARGIN);
  const left = clamp(field.left, MARGIN, win.width - size.width - MARGIN);
  return { top, left, up, maxHeight };
}
