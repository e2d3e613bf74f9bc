#!/usr/bin/env python3
"""The anchor of the large-restore benchmark: Python's sqlite3 inserting the same rows with
executemany in one transaction, into a fresh file with the schema of the program's database.

Run: python3 tests/bench/restore_anchor.py <program's vesk.sqlite> <records> [rounds]
Prints the median milliseconds as the last line."""
import os
import sqlite3
import statistics
import sys
import tempfile
import time

BANKS = ["Bank of Ceylon", "People's Bank", "Commercial Bank", "HNB", "Sampath Bank", "NSB"]


def rows(count):
    # The same records as tests/e2e/large_restore.mjs builds in the page.
    for i in range(count):
        yield (i + 1, "2024-06-15", "Payee %d" % (i % 2000), BANKS[i % 6], "%06d" % i, 1000.0 + i % 997,
               "2024-06-15T10:00:00+05:30", 1 if i % 50 == 0 else 0)


def schema(source):
    con = sqlite3.connect("file:%s?mode=ro" % source, uri=True)
    sql = [r[0] for r in con.execute(
        "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' ORDER BY rowid")]
    con.close()
    return sql


def one_round(statements, count):
    with tempfile.TemporaryDirectory() as d:
        con = sqlite3.connect(os.path.join(d, "anchor.sqlite"), isolation_level=None)
        for s in statements:
            con.execute(s)
        data = list(rows(count))
        t0 = time.perf_counter()
        con.execute("BEGIN")
        con.executemany(
            "INSERT INTO cheques(id, issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", data)
        con.execute("COMMIT")
        ms = (time.perf_counter() - t0) * 1000
        con.close()
        return ms


def main():
    source, count = sys.argv[1], int(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    statements = schema(source)
    times = [one_round(statements, count) for _ in range(rounds)]
    print("python sqlite3 executemany, %d rows, one transaction: %s ms" % (count, ", ".join("%.0f" % t for t in times)))
    print("%.1f" % statistics.median(times))


if __name__ == "__main__":
    main()
