// Calendar dates as the page keeps them: "YYYY-MM-DD" texts, compared as texts.

export interface Ymd {
  year: number;
  month: number; // 1..12
  day: number;
}

const pad2 = (n: number) => String(n).padStart(2, '0');

export function formatYmd({ year, month, day }: Ymd): string {
  return `${String(year).padStart(4, '0')}-${pad2(month)}-${pad2(day)}`;
}

// Three numbers separated by "-", with a month from 1 to 12; anything else is no date.
export function parseYmd(text: string | null | undefined): Ymd | null {
  const parts = (text ?? '').trim().split('-');
  if (parts.length !== 3 || parts.some((p) => !/^\d+$/.test(p))) return null;
  const [year, month, day] = parts.map(Number);
  if (month < 1 || month > 12) return null;
  return { year, month, day };
}

export function daysInMonth(year: number, month: number): number {
  return new Date(year, month, 0).getDate();
}

export function todayYmd(now: Date = new Date()): Ymd {
  return { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
}

// The date `days` away, across month and year ends.
export function addDays(d: Ymd, days: number): Ymd {
  const date = new Date(d.year, d.month - 1, d.day + days);
  return { year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate() };
}

// The same day of the month `months` away, cut to that month's length.
export function addMonthsClamped(d: Ymd, months: number): Ymd {
  const index = d.year * 12 + (d.month - 1) + months;
  const year = Math.floor(index / 12);
  const month = (index - year * 12) + 1;
  return { year, month, day: Math.min(d.day, daysInMonth(year, month)) };
}
