// restore_cheques of 100,000 records, into an empty register (all inserts) and then into the
// register it came from (all updates), beside the same statements stepped with sqlite3 directly
// on a file of the same content, the safety copy included on both sides.
// Run: build/tests/restore_bench [rounds]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backup/restore.h"
#include "db/db.h"
#include "db/schema.h"

namespace {

using namespace vesk;
namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;
// Also the count each run must reach, so a skipped record stops the benchmark.
constexpr int kRecords = 100'000;

// Ends the process on failure, so no times are printed for work that was not done in full.
void must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "failed: %s\n", what);
    std::exit(1);
  }
}

// Ids run from 1 to 100,000 and numbers from "000000" to "099999". Each number occurs once, so no
// record is a duplicate of another, whatever its bank, and every one has to be written. Every
// fiftieth is cancelled, 2000 in all.
OJson backup_records() {
  const char* banks[] = {"Bank of Ceylon", "People's Bank", "Commercial Bank", "HNB", "Sampath Bank", "NSB"};
  OJson records = OJson::array();
  for (int i = 0; i < kRecords; ++i) {
    char no[16];
    std::snprintf(no, sizeof no, "%06d", i);
    records.push_back({{"id", i + 1}, {"date", "2024-06-15"}, {"payee", "Payee " + std::to_string(i % 2000)},
                       {"bank", banks[i % 6]}, {"chequeNo", no}, {"amount", 1000.0 + i % 997},
                       {"createdAt", "2024-06-15T10:00:00+05:30"}, {"isCancelled", i % 50 == 0}});
  }
  return records;
}

// The caller takes over the handle and has to see that it is closed.
sqlite3* open(const fs::path& p) {
  sqlite3* h = nullptr;
  must(sqlite3_open_v2(p.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK, "open");
  return h;
}

// The comparison side: plain SQLite with statements prepared once and used for all records. It
// borrows the connection and owns the statements, so it must be destroyed before the connection
// closes; main() declares it after the Db for that reason.
struct Direct {
  sqlite3* h;
  sqlite3_stmt *dup = nullptr, *by_id = nullptr, *update = nullptr, *insert_id = nullptr;
  explicit Direct(sqlite3* handle) : h(handle) {
    // The SQL text doubles as the message if preparing fails.
    auto prep = [&](sqlite3_stmt*& s, const char* sql) { must(sqlite3_prepare_v2(h, sql, -1, &s, nullptr) == SQLITE_OK, sql); };
    // The stored side is trimmed and lowered, the given values just lowered, which is enough
    // because the generated records have no outer blanks. An empty number or n/a matches nothing.
    prep(dup, "SELECT id FROM cheques WHERE lower(trim(bank)) = lower(?1) AND lower(trim(cheque_no)) = lower(?2) "
              "AND lower(trim(cheque_no)) <> 'n/a' AND trim(cheque_no) <> '' LIMIT 1");
    // Three answers: no row if the id is free, 1 if it holds the same cheque, 0 if it holds
    // another.
    prep(by_id, "SELECT lower(trim(bank)) = lower(?2) AND lower(trim(cheque_no)) = lower(?3) FROM cheques WHERE id = ?1");
    // The creation time is not updated, so parameter 7 is the cancelled flag here, while in the
    // insert 7 is the creation time and 8 the flag.
    prep(update, "UPDATE cheques SET issue_date=?2, payee=?3, bank=?4, cheque_no=?5, amount=?6, is_cancelled=?7 "
                 "WHERE id=?1");
    prep(insert_id, "INSERT INTO cheques(id, issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled) "
                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  }
  ~Direct() {
    for (sqlite3_stmt* s : {dup, by_id, update, insert_id}) sqlite3_finalize(s);
  }
  // For queries where it matters only whether a row exists: the reset comes before anything could
  // be read from it, and leaves the statement ready for new values.
  static bool row(sqlite3_stmt* s) {
    const bool r = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    return r;
  }
  // SQLITE_TRANSIENT has SQLite copy the text at once. Many callers pass a string just converted
  // from JSON, which is gone when this call returns.
  static void text(sqlite3_stmt* s, int i, const std::string& v) { sqlite3_bind_text(s, i, v.c_str(), -1, SQLITE_TRANSIENT); }
  // The same statements in the same order, values taken from the records as given.
  std::size_t restore(const OJson& records, const fs::path& copy) {
    sqlite3* dest = open(copy);
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", h, "main");
    // Copies 100 pages at a time; the loop ends at the first answer other than SQLITE_OK, which is
    // SQLITE_DONE after the last page.
    while (sqlite3_backup_step(b, 100) == SQLITE_OK) {
    }
    sqlite3_backup_finish(b);
    sqlite3_close(dest);
    must(sqlite3_exec(h, "BEGIN DEFERRED", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    std::size_t done = 0;
    for (const OJson& r : records) {
      const auto id = r["id"].get<std::int64_t>();
      const std::string bank = r["bank"], no = r["chequeNo"];
      sqlite3_bind_int64(by_id, 1, id);
      text(by_id, 2, bank);
      text(by_id, 3, no);
      bool own = false;
      if (sqlite3_step(by_id) == SQLITE_ROW) {
        own = sqlite3_column_int(by_id, 0) == 1;
        must(own, "bench ids are free or the same cheque");
      }
      // The column is read above, before this reset, and the reset has to come before the next
      // record's values, as SQLite refuses to bind to a statement still in progress.
      sqlite3_reset(by_id);
      // A cheque found under its own id needs no search for duplicates. So the first run does two
      // lookups and an insert for each record, the second one lookup and an update.
      if (!own) {
        text(dup, 1, bank);
        text(dup, 2, no);
        if (row(dup)) continue;
      }
      // Parameters 1 to 6 mean the same in both statements, so they are bound once for either.
      sqlite3_stmt* w = own ? update : insert_id;
      sqlite3_bind_int64(w, 1, id);
      text(w, 2, r["date"]);
      text(w, 3, r["payee"]);
      text(w, 4, bank);
      text(w, 5, no);
      sqlite3_bind_double(w, 6, r["amount"].get<double>());
      if (own) {
        sqlite3_bind_int(w, 7, r["isCancelled"].get<bool>());
      } else {
        text(w, 7, r["createdAt"]);
        sqlite3_bind_int(w, 8, r["isCancelled"].get<bool>());
      }
      must(sqlite3_step(w) == SQLITE_DONE, "write");
      sqlite3_reset(w);
      ++done;
    }
    must(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    return done;
  }
};

double ms_since(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

// Takes its own copy to sort. With an even number of rounds it gives the upper of the two middle
// values: of 10, 20, 30 and 40 it is 30. The list must not be empty.
double median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0 and is raised to 1, so the medians have at least one value.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const fs::path dir = fs::temp_directory_path() / "vesk-restore-bench";
  const OJson records = backup_records();
  std::vector<double> ours_insert, ours_update, raw_insert, raw_update;
  for (int round = 0; round < rounds; ++round) {
    // Each round starts from nothing; otherwise the first restore would find the last round's rows
    // and update them.
    fs::remove_all(dir);
    fs::create_directories(dir / "ours");
    fs::create_directories(dir / "raw");
    Db db(open(dir / "ours" / "vesk.sqlite"));
    must(create_schema(db).ok(), "schema");
    Db raw_db(open(dir / "raw" / "vesk.sqlite"));
    must(create_schema(raw_db).ok(), "schema");
    Direct raw(raw_db.raw());

    auto a = std::chrono::steady_clock::now();
    auto first = restore_cheques(db, records, dir / "ours", "20250101_000001");
    ours_insert.push_back(ms_since(a));
    // Checked after the time is taken, so the check is not part of it.
    must(first.ok() && first.value().inserted == kRecords, "ours insert");
    a = std::chrono::steady_clock::now();
    // The same records again, now all found under their own ids. The other stamp gives this safety
    // copy its own name.
    auto second = restore_cheques(db, records, dir / "ours", "20250101_000002");
    ours_update.push_back(ms_since(a));
    must(second.ok() && second.value().updated == kRecords, "ours update");

    a = std::chrono::steady_clock::now();
    // The same two runs on a second database with the same schema, so neither side works on rows
    // the other wrote.
    must(raw.restore(records, dir / "raw" / "copy1.sqlite") == kRecords, "raw insert");
    raw_insert.push_back(ms_since(a));
    a = std::chrono::steady_clock::now();
    must(raw.restore(records, dir / "raw" / "copy2.sqlite") == kRecords, "raw update");
    raw_update.push_back(ms_since(a));
  }
  // Both connections were closed at the end of the last round, so no file is still in use.
  fs::remove_all(dir);
  std::printf("restore_cheques, %d records, median of %d rounds (safety copy included)\n", kRecords, rounds);
  std::printf("%-26s %10s %10s %7s\n", "case", "ours ms", "sqlite ms", "ratio");
  std::printf("%-26s %10.1f %10.1f %7.2f\n", "into an empty register", median(ours_insert), median(raw_insert),
              median(ours_insert) / median(raw_insert));
  std::printf("%-26s %10.1f %10.1f %7.2f\n", "into its own register", median(ours_update), median(raw_update),
              median(ours_update) / median(raw_update));
  return 0;
}
