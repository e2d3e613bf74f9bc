#!/usr/bin/python3
# The anchor for the page's PDF builders: a plain cairo writer drawing the same pages and rows
# as ui/src/vouchers/pdf/pdfDocuments.bench.ts builds (A4 in mm, Helvetica, the same heads, row
# boxes, column lines, texts cut to their columns and amounts aligned right), into memory.
# Run: /usr/bin/python3 tests/bench/pdf_anchor.py   (python3-cairo from Debian)
import io
import statistics
import time

import cairo

MM = 72 / 25.4
BANKS = ["BOC", "People's Bank", "Sampath Bank", "HNB"]
RED, TEAL, BLACK, GREY = (220, 38, 38), (15, 118, 110), (0, 0, 0), (100, 100, 100)


def cheques(count):
    return [
        {
            "date": "2026-12-20",
            "issue": "26-12-19",
            "payee": f"Payee number {i % 700} Trading Company (Pvt) Ltd",
            "bank": BANKS[i % 4],
            "chequeNo": str(100000 + i).zfill(6),
            "amount": 1000 + (i % 997) * 13.25,
            "cancelled": i % 25 == 0,
        }
        for i in range(count)
    ]


CARDS = [
    {"name": f"Payee number {i} Trading Company (Pvt) Ltd", "count": 1 + i % 40, "total": 25000 + i * 113.5, "banks": BANKS[: 1 + i % 4]}
    for i in range(700)
]


def money(n):
    text = f"{n:,.3f}"
    return text[:-1] if text.endswith("0") else text


class Page:
    def __init__(self):
        self.out = io.BytesIO()
        self.surface = cairo.PDFSurface(self.out, 210 * MM, 297 * MM)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(MM, MM)
        self.ctx.set_line_width(0.1)

    def font(self, bold, size, rgb=BLACK):
        self.ctx.select_font_face("Helvetica", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        self.ctx.set_font_size(size / MM)
        self.ctx.set_source_rgb(*(c / 255 for c in rgb))

    def width(self, text):
        return self.ctx.text_extents(text).x_advance

    def text(self, text, x, y, align="left"):
        if align != "left":
            w = self.width(text)
            x -= w if align == "right" else w / 2
        self.ctx.move_to(x, y)
        self.ctx.show_text(text)

    def fit(self, text, width):
        if self.width(text) <= width:
            return text
        lo, hi = 0, len(text)
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if self.width(text[:mid].rstrip() + "...") <= width:
                lo = mid
            else:
                hi = mid - 1
        return text[:lo].rstrip() + "..."

    def box(self, x, y, w, h, columns=()):
        self.ctx.set_source_rgb(0, 0, 0)
        self.ctx.rectangle(x, y, w, h)
        for cx in columns:
            self.ctx.move_to(cx, y)
            self.ctx.line_to(cx, y + h)
        self.ctx.stroke()

    def rule(self, x1, x2, y, width, rgb=BLACK):
        self.ctx.set_source_rgb(*(c / 255 for c in rgb))
        self.ctx.set_line_width(width)
        self.ctx.move_to(x1, y)
        self.ctx.line_to(x2, y)
        self.ctx.stroke()
        self.ctx.set_line_width(0.1)

    def new_page(self):
        self.ctx.show_page()

    def finish(self):
        self.surface.finish()
        return self.out.getvalue()


TITLES = [("#", 13), ("Issue Date", 22), ("Cheque Date", 43), ("Bank", 66), ("Cheque No", 94), ("Payee Name", 120)]
LINES = [20, 41, 64, 92, 118, 168]


def head(p, subtitle):
    p.font(True, 18, (17, 17, 17))
    p.text("Vesk", 105, 30, "center")
    p.font(False, 11, GREY)
    p.text(subtitle, 105, 36, "center")


def transaction_report(rows):
    p = Page()
    head(p, "Transaction History & Cheque Summary Report")
    cancelled = [r for r in rows if r["cancelled"]]
    active_sum = sum(r["amount"] for r in rows if not r["cancelled"])
    for label, y in (("Printed Date:", 46), ("Printed Time:", 51), ("Filter Range:", 56)):
        p.font(True, 9)
        p.text(label, 15, y)
    p.font(False, 9)
    p.text("04/01/2027", 42, 46)
    p.text("10:15:00 PM", 42, 51)
    p.text("2026-01-01 to 2026-12-31", 42, 56)
    for label, y in (("Total Cheques:", 46), ("Cancelled Cheques:", 51), ("Active Amount:", 56), ("Cancelled Amount:", 61)):
        p.font(True, 9)
        p.text(label, 120, y)
    p.font(False, 9)
    p.text(str(len(rows)), 195, 46, "right")
    p.font(False, 9, RED)
    p.text(str(len(cancelled)), 195, 51, "right")
    p.font(False, 9, TEAL)
    p.text(f"Rs. {money(active_sum)}", 195, 56, "right")
    p.font(False, 9, RED)
    p.text(f"Rs. {money(sum(r['amount'] for r in cancelled))}", 195, 61, "right")
    p.rule(15, 195, 64, 0.4)
    p.rule(15, 195, 65, 0.1)
    p.ctx.set_source_rgb(245 / 255, 245 / 255, 245 / 255)
    p.ctx.rectangle(10, 68, 190, 7)
    p.ctx.fill()
    p.box(10, 68, 190, 7, LINES)
    p.font(True, 8)
    for title, x in TITLES:
        p.text(title, x, 72.8)
    p.text("Amount (Rs.)", 197, 72.8, "right")
    y = 75
    for i, r in enumerate(rows):
        h = 10 if r["cancelled"] else 7
        if y + h > 270:
            p.new_page()
            y = 20
        p.box(10, y, 190, h, LINES)
        p.font(False, 8, RED if r["cancelled"] else BLACK)
        base = y + h / 2 + 1.3
        cells = [str(len(rows) - i), r["issue"], r["issue"], r["bank"], r["chequeNo"]]
        for c, (_, x) in enumerate(TITLES[: len(cells)]):
            p.text(p.fit(cells[c], LINES[c] - x - 1), x, base)
        p.text(p.fit(r["payee"], 46), 120, y + 4 if r["cancelled"] else base)
        p.text(money(r["amount"]), 197, base, "right")
        if r["cancelled"]:
            p.font(False, 6.5, RED)
            p.text("Cancelled", 120, y + 8.5)
        y += h
    y += 25
    if y > 275:
        p.new_page()
        y = 30
    p.font(False, 8, GREY)
    p.text("Generated automatically by Vesk Cheque Writing and Printing.", 15, y)
    p.rule(145, 195, y - 4, 0.3)
    p.font(False, 9)
    p.text("Authorized Signature", 170, y + 1, "center")
    return p.finish()


def payees_summary(cards):
    p = Page()
    head(p, "Saved Payees & Vendor Summary Report")
    p.font(True, 9)
    p.text("Printed Date:", 15, 46)
    p.text("Total Payees:", 120, 46)
    p.font(False, 9)
    p.text("04/01/2027 10:15:00 PM", 42, 46)
    p.text(str(len(cards)), 195, 46, "right")
    p.rule(15, 195, 54, 0.4)
    p.ctx.set_source_rgb(245 / 255, 245 / 255, 245 / 255)
    p.ctx.rectangle(10, 59, 190, 7)
    p.ctx.fill()
    p.box(10, 59, 190, 7)
    p.font(True, 8.5)
    for title, x in (("#", 14), ("Payee Name", 24), ("Issued Cheques", 95), ("Banks Involved", 130)):
        p.text(title, x, 63.8)
    p.text("Total Amount (Rs.)", 195, 63.8, "right")
    y = 66
    p.font(False, 8.5)
    for i, c in enumerate(cards):
        if y + 9 > 270:
            p.new_page()
            y = 20
        p.box(10, y, 190, 8)
        p.font(False, 8.5)
        base = y + 5.2
        banks = ", ".join(c["banks"]) or "None"
        p.text(str(i + 1), 14, base)
        p.text(p.fit(c["name"], 69), 24, base)
        p.text(f"{c['count']} Issued", 95, base)
        p.text(banks if len(banks) <= 25 else banks[:25] + "...", 130, base)
        p.text(money(c["total"]), 195, base, "right")
        y += 8
    return p.finish()


def voucher():
    p = Page()
    y = 8
    p.font(True, 14, (15, 42, 74))
    p.text("BLUE RIVER TRADERS (PVT) LTD", 105, y, "center")
    y += 4.5
    p.font(False, 8.5, (80, 80, 80))
    p.text("12 Galle Road, Colombo 03  |  011 2345678  |  accounts@blueriver.lk", 105, y, "center")
    y += 4.5
    p.rule(15, 195, y, 0.4, (200, 200, 200))
    y += 6
    p.font(True, 14)
    p.text("PAYMENT VOUCHER", 105, y, "center")
    y += 7.5

    def pair(label, x, value, vx, width=None):
        p.font(True, 9.5)
        p.text(label, x, y)
        p.font(False, 9.5)
        p.text(p.fit(value, width) if width else value, vx, y)

    pair("Date:", 15, "12/19/2026", 40)
    pair("Voucher No:", 135, "BRT-482915", 160)
    y += 4.5
    pair("Time:", 15, "10:15:00 AM", 40)
    y += 3.5
    p.rule(15, 195, y, 0.1, (180, 180, 180))
    y += 5.5
    pair("Payee Name:", 15, "Payee number 42 Trading Company (Pvt) Ltd", 40, 92)
    pair("Cheque No:", 135, "000123", 160)
    y += 4.5
    pair("Cheque Date:", 15, "2026-12-20", 40)
    pair("Bank:", 135, "People's Bank", 160, 35)
    y += 6.5
    p.font(False, 9.5)
    for i in range(5):
        p.box(15, y, 180, 7)
        p.font(False, 9.5)
        p.text(p.fit(f"Stationery and office supplies, order {i + 1}", 120), 20, y + 4.8)
        p.text(money(3000), 190, y + 4.8, "right")
        y += 7
    p.box(15, y, 180, 7)
    p.font(True, 9.5)
    p.text("TOTAL AMOUNT:", 130, y + 4.8)
    p.text(money(15000), 190, y + 4.8, "right")
    y += 25
    for a, b in ((20, 65), (82, 127), (145, 190)):
        p.rule(a, b, y, 0.1, (150, 150, 150))
    p.font(False, 8.5)
    p.text("Prepared By", 32, y + 5)
    p.text("Authorized By", 92, y + 5)
    p.text("Received By", 157, y + 5)
    return p.finish()


def measure(name, build, runs):
    build()
    times = []
    size = 0
    for _ in range(runs):
        t0 = time.perf_counter()
        size = len(build())
        times.append((time.perf_counter() - t0) * 1000)
    print(f"{name}: median {statistics.median(times):.1f} ms, mean {statistics.mean(times):.1f} ms over {runs} runs, {size / 1048576:.2f} MiB")


if __name__ == "__main__":
    ten, hundred = cheques(10_000), cheques(100_000)
    measure("transaction report, 10,000 cheques", lambda: transaction_report(ten), 5)
    measure("transaction report, 100,000 cheques", lambda: transaction_report(hundred), 3)
    measure("payees summary, 700 payees", lambda: payees_summary(CARDS), 20)
    measure("voucher", voucher, 50)
