// get_vouchers over 10,000 stored vouchers, beside the same rows stepped with sqlite3 directly on
// the same file and parsed into the same sorted object.
// Run: build/tests/vouchers_bench [rounds]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/invoke.h"
#include "bench/bench_timing.h"
#include "db/db.h"
#include "db/payee_voucher_store.h"
#include "db/schema.h"

namespace {

using namespace vesk;
using bench::median_ms;
// Serves as the loop bound for the inserts and as the member count both sides must reach at the
// end, so a side that skipped rows can't pass as fast.
constexpr int kVouchers = 10'000;

// Ends the process with status 1 at the first failure, so no later step runs on a half-built
// database and no ratio is printed.
void must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "failed: %s\n", what);
    std::exit(1);
  }
}

// A voucher as the page stores it: about 600 bytes of JSON.
nlohmann::json voucher(int i) {
  // Number and amount differ for each i, while payees repeat every 500 rows and the second line's
  // amount every 7: i = 509 gives PV-100509, payee number 9, 1509.0 and 205.0.
  return {{"vchNo", "PV-" + std::to_string(100000 + i)},
          {"date", "2025-06-14"},
          {"payee", "Payee number " + std::to_string(i % 500)},
          {"amount", 1000.0 + i},
          {"amountWords", "One Thousand Rupees and Fifty Cents Only"},
          {"bank", "Sampath Bank"},
          {"chequeNo", std::to_string(200000 + i)},
          {"description", "Monthly payment for services rendered during the period, with the usual terms"},
          {"preparedBy", "Clerk"},
          {"checkedBy", "Accountant"},
          {"approvedBy", "Manager"},
          {"lines", nlohmann::json::array({{{"item", "Service fee"}, {"amount", 800.0}},
                                            {{"item", "Transport"}, {"amount", 200.0 + i % 7}}})}};
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that isn't a number, and max lifts 0 and negatives to 1, so there is at
  // least one round to take a median of.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const auto path = std::filesystem::temp_directory_path() / "vesk-vouchers-bench.sqlite";
  // A file left by a run that stopped early would still hold its rows; each run starts from an
  // empty database.
  std::filesystem::remove(path);
  sqlite3* h = nullptr;
  must(sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK, "open");
  Db db(h);
  must(create_schema(db).ok(), "schema");
  // One transaction spans all the saves; without it SQLite would commit each of the 10,000 on its
  // own.
  must(db_execute_batch(db, "BEGIN").ok(), "begin");
  for (int i = 0; i < kVouchers; ++i) must(save_voucher(db, i + 1, voucher(i)).ok(), "save");
  // The second connection opened below sees committed rows only, so this has to come before any
  // reading through it.
  must(db_execute_batch(db, "COMMIT").ok(), "commit");

  sqlite3* raw = nullptr;
  must(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "open direct");
  sqlite3_stmt* s = nullptr;
  // Prepared once, outside the timed part, so the direct figure covers stepping and parsing but
  // not compiling the SQL.
  must(sqlite3_prepare_v2(raw, "SELECT cheque_id, data FROM vouchers", -1, &s, nullptr) == SQLITE_OK, "prepare");

  size_t ours_n = 0, raw_n = 0;
  // What the command answers: the sorted object, then the reply value.
  const double ours = median_ms(rounds, [&] {
    auto v = read_vouchers(db);
    must(v.ok(), "read_vouchers");
    return v.value().size();
  }, ours_n);
  const double direct = median_ms(rounds, [&] {
    nlohmann::json out = nlohmann::json::object();
    while (sqlite3_step(s) == SQLITE_ROW) {
      // The text is fetched before its byte count, so the count belongs to the UTF-8 form that the
      // pointer refers to.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      // The last argument turns exceptions off: a text that isn't JSON comes back discarded and is
      // left out of the object.
      auto parsed = nlohmann::json::parse(text, text + sqlite3_column_bytes(s, 1), nullptr, false);
      // Keys are strings, so the object sorts them as text, with "10" before "2".
      if (!parsed.is_discarded()) out[std::to_string(sqlite3_column_int64(s, 0))] = std::move(parsed);
    }
    // Rewinds the statement; the next round then steps from the first row again.
    sqlite3_reset(s);
    return out.size();
  }, raw_n);
  must(ours_n == raw_n && ours_n == static_cast<size_t>(kVouchers), "member counts differ");
  std::printf("get_vouchers, %d vouchers, median of %d rounds: ours %.2f ms, sqlite3 + parse %.2f ms, ratio %.2f\n",
              kVouchers, rounds, ours, direct, ours / direct);
  // The statement goes before its connection, since sqlite3_close refuses to close while one is
  // still open.
  sqlite3_finalize(s);
  sqlite3_close(raw);
  std::filesystem::remove(path);
  return 0;
}
