// The register's list queries over 100,000 cheques as the commands run them (rows read and
// their JSON text written), beside the same SQL stepped directly with sqlite3 on the same file
// (reading the same columns), as a ratio.
// Both connections are opened as the program opens its own (no SQLite mutex).
// Run: build/tests/register_bench [rounds] [database file, or - for a temporary one] [query name part]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cheques/cheque_row.h"
#include "cheques/register.h"
#include "bench/bench_timing.h"
#include "db/db.h"
#include "db/open_database.h"
#include "db/schema.h"
#include "shell/bridge.h"

namespace {

using namespace vesk;
using bench::median_ms;
// Opens or fills a register, then runs each case twice: through the program's own query function
// and through plain SQL in direct(). The two sides use separate connections to one file, the plain
// one opened only after the schema and rows are there. Both sides return a row count, and the run
// ends if the counts differ, since the ratio would then compare different work.
constexpr int kCheques = 100'000;
volatile size_t g_sink = 0;  // keeps the direct loop's column reads

// Ends the process with code 1, so the code after a call can rely on the condition.
void must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "failed: %s\n", what);
    std::exit(1);
  }
}

// Three years of cheques, ~90 a day, 2,000 payees in mixed spellings, 8 banks.
void fill(sqlite3* h) {
  // One transaction holds all the inserts; committing each row by itself would make the filling
  // far slower.
  must(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
  sqlite3_stmt* s = nullptr;
  must(sqlite3_prepare_v2(h,
                          "INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, "
                          "is_cancelled) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                          -1, &s, nullptr) == SQLITE_OK,
       "prepare insert");
  const char* banks[] = {"Bank of Ceylon", "People's Bank", "Commercial Bank", "HNB",
                         "Sampath Bank", "Seylan Bank", "NSB", "DFCC Bank"};
  // The fixed seed repeats the same payees and amounts on each run with the same C library.
  std::srand(7);
  for (int i = 0; i < kCheques; ++i) {
    // Multiplies before dividing, as i / kCheques alone would be 0; the largest product, 99,999 *
    // 1095, still fits an int. For i = 50003 the day is 547.
    int day = i * 1095 / kCheques;  // 2023-01-01 + day
    // Day 547 gives year 2024, doy 182, month 182 / 31 + 1 = 6 and day 182 % 28 + 1 = 15, so
    // 2024-06-15. Days stop at 28, which makes each date valid in its month.
    int y = 2023 + day / 365, doy = day % 365, m = std::min(12, doy / 31 + 1), d = doy % 28 + 1;
    char date[16], created[40], no[16], payee[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
    std::snprintf(created, sizeof created, "%sT%02d:%02d:00+05:30", date, 8 + i % 10, i % 60);
    std::snprintf(no, sizeof no, "%06d", i);
    int p = std::rand() % 2000;
    // The spelling depends on p alone: 4 gives "Payee 4", while 3, a multiple of three, gives
    // "PAYEE 3 " with a trailing space. The queries that use lower(trim(payee)) have to fold that
    // to "payee 3".
    std::snprintf(payee, sizeof payee, p % 3 ? "Payee %d" : "PAYEE %d ", p);
    // The buffers last for one pass of the loop but bindings survive a reset, so SQLite takes its
    // own copy. The bank names are literals and can be bound without one.
    sqlite3_bind_text(s, 1, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, payee, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, banks[i % 8], -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 4, no, -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(s, 5, 1000.0 + std::rand() % 100000 / 100.0);
    sqlite3_bind_text(s, 6, created, -1, SQLITE_TRANSIENT);
    // Cancels each fiftieth cheque, 2,000 in all, so the filters on is_cancelled have rows to
    // drop.
    sqlite3_bind_int(s, 7, i % 50 == 0);
    must(sqlite3_step(s) == SQLITE_DONE, "insert");
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  // ANALYZE stores the statistics the query planner uses, so both connections choose their plans
  // from the same figures.
  must(sqlite3_exec(h, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
}

// Steps `sql` with text parameters and reads every column through the reader of its type, as
// the register reads them (texts by pointer and length, reals as doubles).
size_t direct(sqlite3* h, sqlite3_stmt*& s, const std::string& sql, const std::vector<std::string>& params) {
  if (!s) must(sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) == SQLITE_OK, "prepare direct");
  for (size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(s, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
  size_t rows = 0, sink = 0;
  const int columns = sqlite3_column_count(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) {
      // The type is asked before the value is read, because a read through another type's function
      // may convert the value. NULL falls to the default and adds nothing.
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_TEXT: {
          const unsigned char* text = sqlite3_column_text(s, c);
          // Reading the first byte touches the text itself, not just its length. SQLite ends its
          // texts with a zero byte, so an empty one can be read as well.
          sink += static_cast<size_t>(sqlite3_column_bytes(s, c)) + text[0];
          break;
        }
        case SQLITE_FLOAT: sink += static_cast<size_t>(sqlite3_column_double(s, c) > 0); break;
        case SQLITE_INTEGER: sink += static_cast<size_t>(sqlite3_column_int64(s, c)); break;
        default: break;
      }
    }
  }
  g_sink = g_sink + sink;
  // Ends the read and makes the statement ready for the next round.
  sqlite3_reset(s);
  return rows;
}

// Sorts its own copy, so the caller's order stays. With 15 values it takes index 7, the middle;
// with an even count, the upper of the two middle ones. It needs at least one value.
double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number, and the lower limit turns that into one round, so the
  // medians have a value to pick.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const bool temporary = argc <= 2 || std::string(argv[2]) == "-";
  const std::filesystem::path path = temporary ? std::filesystem::temp_directory_path() / "vesk-register-bench.sqlite"
                                               : std::filesystem::path(argv[2]);
  const std::string only = argc > 3 ? argv[3] : "";
  // Has to be asked before the database is opened, because afterwards the file exists either way.
  // A file that was already there keeps its rows and is not filled again.
  const bool fresh = !std::filesystem::exists(path);
  auto opened = open_database(path);
  must(opened.ok(), "open");
  Db db = std::move(opened).value();
  must(create_schema(db).ok(), "schema");
  if (fresh) fill(db.raw());

  sqlite3* raw = nullptr;
  // Without the create flag this needs an existing file, so it comes after the filling.
  must(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK,
       "open direct");

  const std::string cols = CHEQUE_COLUMNS;
  // ?3 is the last day with a "U" added. "2024-06-30T17:59" sorts below "2024-06-30U" because T
  // comes before U, and "2024-07-01" sorts above it, so the whole last day is included. Rows
  // without created_at are judged by issue_date, with ?2 as an inclusive end.
  const std::string range_tail =
      "\n         WHERE (created_at >= ?1 AND created_at < ?3)\n"
      "            OR ((created_at IS NULL OR created_at = '') AND issue_date >= ?1 AND issue_date <= ?2)\n"
      "         ORDER BY id DESC";
  struct Case {
    const char* name;
    std::function<size_t()> ours;
    std::string sql;
    std::vector<std::string> params;
  };
  // Takes the result of any of the JSON queries and keeps only its row count; a failed query ends
  // the run.
  auto rows_of = [](auto r) -> size_t {
    must(r.ok(), "query");
    return r.value().rows;
  };
  // The closures hold db by reference, so it has to outlive this list. In the plain SQL,
  // "9999-99-99" stands for a missing end date, as it sorts after the dates in use. NOT INDEXED
  // keeps the planner from using an index, while INDEXED BY makes the prepare fail if the named
  // one can't be used.
  std::vector<Case> cases = {
      {"get_cheques_range closed 30 days",
       [&] { return rows_of(query_cheques_range_json(db, std::string("2024-06-01"), std::string("2024-06-30"))); },
       "SELECT " + cols + " FROM cheques" + range_tail, {"2024-06-01", "2024-06-30", "2024-06-30U"}},
      {"get_cheques_range open (from only)",
       [&] { return rows_of(query_cheques_range_json(db, std::string("2024-06-01"), std::nullopt)); },
       "SELECT " + cols + " FROM cheques NOT INDEXED" + range_tail, {"2024-06-01", "9999-99-99", "9999-99-99U"}},
      {"get_cheques_range no bounds",
       [&] { return rows_of(query_cheques_range_json(db, std::nullopt, std::nullopt)); },
       "SELECT " + cols + " FROM cheques ORDER BY id DESC", {}},
      // The way every list was answered before: rows, then a value tree, then its text.
      {"no bounds as before (tree, then dump)",
       [&] {
         auto r = query_cheques_range(db, std::nullopt, std::nullopt);
         must(r.ok(), "query");
         g_sink = g_sink + json_text(serialize_cheque_rows(r.value())).size();
         return r.value().size();
       },
       "SELECT " + cols + " FROM cheques ORDER BY id DESC", {}},
      // Show All reads the rows under the lock and writes their text after it.
      {"get_cheques (read, then written)",
       [&] {
         auto r = copy_all_cheques(db);
         must(r.ok(), "query");
         g_sink = g_sink + cheque_rows_json_text(r.value()).size();
         return r.value().size();
       },
       "SELECT " + cols + " FROM cheques ORDER BY id DESC", {}},
      {"get_due_cheques 30 days",
       [&] { return rows_of(get_due_cheques_json(db, DueRange{"2024-06-01", "2024-06-30"})); },
       "SELECT " + cols + " FROM cheques\n         WHERE issue_date >= ?1 AND issue_date <= ?2 AND is_cancelled = 0\n"
       "         ORDER BY issue_date, id",
       {"2024-06-01", "2024-06-30"}},
      {"get_payee_bank_stats", [&] { return rows_of(get_payee_bank_stats_json(db)); },
       "SELECT lower(trim(payee)), bank, is_cancelled, COUNT(*), TOTAL(amount)\n"
       "         FROM cheques GROUP BY 1, 2, 3",
       {}},
      // i = 50003 went to bank 50003 % 8 = 3, "HNB"; the anchor is the plain unique-index lookup.
      {"find_cheque_no",
       [&] {
         // The search relies on "hnb " folding to the stored "HNB". Row 50003 is not cancelled, as
         // 50003 % 50 is 3, so a filled register gives 1 here and one row on the plain side.
         auto r = find_cheque_no(db, "hnb ", "050003");
         must(r.ok(), "find");
         return static_cast<size_t>(r.value().has_value());
       },
       "SELECT " + cols + " FROM cheques INDEXED BY ux_cheques_bank_number\n"
       "         WHERE lower(trim(bank)) = lower(trim(?1)) AND lower(trim(cheque_no)) = lower(trim(?2))\n"
       "           AND lower(trim(cheque_no)) <> 'n/a' AND trim(cheque_no) <> '' AND is_cancelled = 0",
       {"hnb ", "050003"}},
      {"get_history_banks", [&] { return rows_of(get_history_banks_json(db)); },
       "SELECT trim(bank) FROM cheques WHERE trim(bank) <> '' GROUP BY trim(bank) ORDER BY max(id) DESC", {}},
      {"get_history_payees", [&] { return rows_of(get_history_payees_json(db)); },
       "SELECT trim(payee) FROM cheques WHERE trim(payee) <> ''\n"
       "         GROUP BY lower(trim(payee)) ORDER BY max(id) DESC",
       {}},
  };

  std::printf("%d cheques in %s, median of %d rounds\n", kCheques, path.c_str(), rounds);
  std::printf("%-36s %8s %10s %10s %7s\n", "query", "rows", "ours ms", "sqlite ms", "ratio");
  for (auto& c : cases) {
    // An empty filter is found in each name, so all cases run; "history" picks the two history
    // queries.
    if (std::string(c.name).find(only) == std::string::npos) continue;
    sqlite3_stmt* s = nullptr;
    size_t ours_rows = 0, direct_rows = 0;
    // Rounds alternate, so both sides see the same load on a shared machine.
    std::vector<double> ours_ms, raw_ms;
    for (int i = 0; i < rounds; ++i) {
      // One round per call returns that single time; the median over all rounds is taken below.
      ours_ms.push_back(median_ms(1, c.ours, ours_rows));
      // The statement is still null in the first round, so that round also carries the cost of
      // preparing it.
      raw_ms.push_back(median_ms(1, [&] { return direct(raw, s, c.sql, c.params); }, direct_rows));
    }
    const double ours = median_of(ours_ms), raw_median = median_of(raw_ms);
    // Each statement is finalized before the connection closes, since sqlite3_close refuses while
    // one is still open.
    sqlite3_finalize(s);
    must(ours_rows == direct_rows, "row counts differ");
    std::printf("%-36s %8zu %10.2f %10.2f %7.2f\n", c.name, ours_rows, ours, raw_median, ours / raw_median);
  }
  sqlite3_close(raw);
  // Only the temporary file is removed; a file named by the caller stays for the next run, which
  // then skips the filling.
  if (temporary) std::filesystem::remove(path);
  return 0;
}
