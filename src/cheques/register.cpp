/*
 * Builds and runs the SQL for the cheque register and the saved-payee list. Input checks such as
 * check_new_cheque and check_due_range need no connection, so a caller can finish them first and
 * pass their trimmed or parsed results on. Most reads go through cached_query, which prepares,
 * binds and hands the statement to a collector. The row form and the JSON form of a list therefore
 * share one SQL text and differ just in the collector. Failures come back as the error of a
 * Result.
 */
#include "cheques/register.h"

#include <cmath>
#include <utility>

#include "cheques/cheque_dates.h"
#include "common/text.h"
#include "db/db.h"

namespace vesk {

namespace {

// The span is compared with a strict less-than, so exactly 93 days already counts as long.
constexpr long long kIndexedSpanSeconds = 8'035'200;  // 93 days of 86,400 s

// Runs `sql` from the statement cache and hands the bound statement to `collect`.
template <class Collect>
auto cached_query(Db& db, const std::string& sql, const SqlParams& params, Collect collect)
    -> decltype(collect(std::declval<Statement&>())) {
  // The statement handle ends with this function, so collect has to read all it needs before it
  // returns; a result that still pointed into the statement would dangle.
  auto s = db.prepare_cached(sql);
  if (!s) return make_error(s.error());
  // Values are bound by position, the first to ?1, so the order of params must follow the
  // placeholders in the SQL. Statements without placeholders pass an empty list.
  if (auto b = s.value().bind(params); !b) return make_error(b.error());
  return collect(s.value());
}

Result<std::vector<ChequeRow>> cached_cheque_query(Db& db, const std::string& sql, const SqlParams& params) {
  return cached_query(db, sql, params, collect_cheque_rows);
}

Result<std::vector<std::string>> cached_text_query(Db& db, std::string_view sql) {
  return cached_query(db, std::string(sql), {}, collect_text_column);
}

Result<JsonRows> cached_text_query_json(Db& db, std::string_view sql) {
  return cached_query(db, std::string(sql), {}, write_text_column_json);
}

// Banks are grouped by their trimmed text with case kept, and the one used last comes first: with
// A on ids 1 and 9 and B on id 5, A sorts by 9 and leads.
constexpr const char* kHistoryBanksSql =
    "SELECT trim(bank) FROM cheques WHERE trim(bank) <> '' GROUP BY trim(bank) ORDER BY max(id) DESC";
constexpr const char* kSavedPayeesSql = "SELECT name FROM saved_payees ORDER BY id";
// Unlike banks, payees are grouped without regard to A-Z case: "Acme" on id 3 and " ACME" on id 8
// make one entry, placed by id 8.
constexpr const char* kHistoryPayeesSql =
    "SELECT trim(payee) FROM cheques WHERE trim(payee) <> ''\n"
    "         GROUP BY lower(trim(payee)) ORDER BY max(id) DESC";

// The table text is pasted into the SQL rather than bound, so it must be fixed text from the code
// and never user input. It may carry a suffix such as NOT INDEXED.
std::string select_cheques_from(const std::string& table) {
  return std::string("SELECT ") + CHEQUE_COLUMNS + " FROM " + table;
}

}  // namespace

// Trimming comes before the empty checks, so a bank of blanks alone counts as missing. With
// several fields wrong, the order of answers is bank, payee, number, amount.
Result<NewCheque> check_new_cheque(const std::string& issue_date, const std::string& payee,
                                   const std::string& bank, const std::string& cheque_no, double amount) {
  NewCheque c{issue_date, std::string(trim_unicode(payee)), std::string(trim_unicode(bank)),
              std::string(trim_unicode(cheque_no)), amount};
  if (c.bank.empty()) return make_error("Bank selection is required.");
  if (c.payee.empty()) return make_error("Payee name is required.");
  if (c.cheque_no.empty()) return make_error("Cheque number is required.");
  // NaN and infinity fail the first test, zero and negative amounts the second.
  if (!std::isfinite(amount) || !(amount > 0)) return make_error("A valid positive amount is required.");
  return c;
}

Result<void> insert_cheque(Db& db, const NewCheque& c, const std::string& created_at) {
  // The literal 0 makes each new cheque start as not cancelled; update_cheque_status changes that
  // flag later.
  auto done = db_execute(db,
                         "INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, "
                         "is_cancelled) VALUES(?1, ?2, ?3, ?4, ?5, ?6, 0)",
                         {c.issue_date, c.payee, c.bank, c.cheque_no, c.amount, created_at});
  if (!done) {
    // The unique index, not an earlier read, refuses the duplicate: two saves cannot both win.
    if (done.error().find("UNIQUE constraint failed") != std::string::npos)
      return make_error("This cheque number (" + c.cheque_no + ") has already been printed for " +
                        c.bank + ".");
    // Any other failure keeps the database's own text.
    return make_error(done.error());
  }
  return {};
}

namespace {

// Whether rows with this number are in the unique number index, judged as SQLite judges the
// index's condition: trim() removes blanks only and lower() folds A-Z only.
bool number_is_indexed(std::string_view cheque_no) {
  // The stripping has to match SQLite's trim(): " N/A " becomes "n/a" and is not indexed, while a
  // lone tab is not a blank here and counts as a number.
  const auto first = cheque_no.find_first_not_of(' ');
  // An empty or all-blank number fails the index's trim(cheque_no) <> '' condition.
  if (first == std::string_view::npos) return false;
  const auto last = cheque_no.find_last_not_of(' ');
  return ascii_lower(cheque_no.substr(first, last - first + 1)) != "n/a";
}

}  // namespace

// Just the shape of the statement depends on the number, which is itself still bound as ?2. The
// statement cache therefore sees no more than two texts for this lookup.
std::string find_cheque_no_sql(std::string_view cheque_no) {
  const std::string where =
      "\n         WHERE lower(trim(bank)) = lower(trim(?1)) AND lower(trim(cheque_no)) = lower(trim(?2))\n"
      "           AND is_cancelled = 0\n";
  // The repeated index condition changes no answer (the number already meets it) but lets
  // SQLite use the partial index instead of reading the whole register.
  const std::string indexed = "           AND lower(trim(cheque_no)) <> 'n/a' AND trim(cheque_no) <> ''\n";
  // Numbers outside the unique index, such as "n/a", can match several live cheques of a bank; the
  // highest id, the newest row, is the answer.
  return select_cheques_from("cheques") + where + (number_is_indexed(cheque_no) ? indexed : "") +
         "         ORDER BY id DESC LIMIT 1";
}

Result<std::optional<ChequeRow>> find_cheque_no(Db& db, const std::string& bank, const std::string& cheque_no) {
  auto rows = cached_cheque_query(db, find_cheque_no_sql(cheque_no), {bank, cheque_no});
  if (!rows) return make_error(rows.error());
  // No match is a successful answer without a value, which callers can tell apart from a failed
  // query.
  if (rows.value().empty()) return std::optional<ChequeRow>();
  return std::optional<ChequeRow>(std::move(rows.value().front()));
}

Result<std::vector<std::string>> get_history_banks(Db& db) { return cached_text_query(db, kHistoryBanksSql); }
Result<JsonRows> get_history_banks_json(Db& db) { return cached_text_query_json(db, kHistoryBanksSql); }

// Cancelled cheques are counted too. COUNT(*) yields one row even for an empty table, so a single
// step is enough before reading column 0.
Result<std::int64_t> get_cheque_count(Db& db) {
  auto s = db_prepare(db, "SELECT COUNT(*) FROM cheques");
  if (!s) return make_error(s.error());
  auto stepped = s.value().step();
  if (!stepped) return make_error(stepped.error());
  return s.value().column_integer(0);
}

Result<void> update_cheque_status(Db& db, std::int64_t id, bool is_cancelled) {
  // An unknown id changes nothing and is no error.
  auto done = db_execute(db, "UPDATE cheques SET is_cancelled = ?1 WHERE id = ?2", {is_cancelled, id});
  if (!done) return make_error(done.error());
  return {};
}

Result<std::vector<std::string>> get_saved_payees(Db& db) { return cached_text_query(db, kSavedPayeesSql); }
Result<JsonRows> get_saved_payees_json(Db& db) { return cached_text_query_json(db, kSavedPayeesSql); }

Result<std::string> check_payee_name(const std::string& name) {
  std::string trimmed(trim_unicode(name));
  if (trimmed.empty()) return make_error("Payee name is required.");
  return trimmed;
}

Result<void> add_saved_payee(Db& db, const std::string& name) {
  // The delete and the insert take effect together at the commit; each early return skips it, so a
  // name does not leave the deleted list without being saved.
  auto tx = Transaction::begin_deferred(db);
  if (!tx) return make_error(tx.error());
  // Both tables compare names without regard to case: any spelling leaves the deleted list,
  // and an existing spelling is kept.
  if (auto r = db_execute(db, "DELETE FROM deleted_payees WHERE name = ?1", {name}); !r)
    return make_error(r.error());
  // OR IGNORE turns a name that is already saved into a success instead of a constraint error.
  if (auto r = db_execute(db, "INSERT OR IGNORE INTO saved_payees(name) VALUES (?1)", {name}); !r)
    return make_error(r.error());
  return tx.value().commit();
}

// The span is the difference of the two day numbers, so both end days are not counted. From
// 2024-01-01 to 2024-04-02 is 92 days, or 7,948,800 s, and gives "cheques"; one day more makes
// 8,035,200 s, which is not below the limit, and gives the scan. "cheques" alone leaves the choice
// of index to SQLite.
std::string cheques_range_table(const std::string& lo, const std::string& hi) {
  auto a = parse_iso_date(lo);
  auto b = parse_iso_date(hi);
  if (a && b) {
    long long seconds = (days_from_civil(*b) - days_from_civil(*a)) * 86'400;
    if (seconds < kIndexedSpanSeconds) return "cheques";
  }
  return "cheques NOT INDEXED";
}

namespace {

struct Query {
  std::string sql;
  SqlParams params;
};

// Dates are compared as text, which works because year, month and day have fixed widths. A missing
// bound is filled with text that sorts before or after real dates, so one statement serves
// half-open ranges too.
Query range_query(const std::optional<std::string>& from, const std::optional<std::string>& to) {
  if (!from && !to) return {select_cheques_from("cheques") + " ORDER BY id DESC", {}};
  const std::string lo = from.value_or("0000-00-00");
  const std::string hi = to.value_or("9999-99-99");
  // created_at begins with the date and a "T", which sorts before "U": every time on day hi is
  // below hi + "U", so the last day counts whole.
  const std::string hi_u = hi + "U";
  // A row is placed by created_at; issue_date stands in just where created_at is NULL or empty. A
  // cheque created on 2024-03-05 and dated 2024-06-30 is found in March, not in June. Both date
  // branches use ?1, while ?2 is the plain last day and ?3 the one with "U".
  return {select_cheques_from(cheques_range_table(lo, hi)) +
              "\n         WHERE (created_at >= ?1 AND created_at < ?3)\n"
              "            OR ((created_at IS NULL OR created_at = '') AND issue_date >= ?1 AND issue_date <= ?2)\n"
              "         ORDER BY id DESC",
          {lo, hi, hi_u}};
}

// Due cheques go by issue_date alone, both end days included, with cancelled ones left out. The
// earliest comes first, and id settles the order within a day.
Query due_query(const DueRange& range) {
  return {select_cheques_from("cheques") +
              "\n         WHERE issue_date >= ?1 AND issue_date <= ?2 AND is_cancelled = 0\n"
              "         ORDER BY issue_date, id",
          {range.from, range.to}};
}

// TOTAL gives a real number even where SUM would give NULL or an integer, which fits the real
// column the collectors expect. The numbers in GROUP BY mean the first three selected columns, so
// a payee with live and cancelled cheques at one bank gets two rows.
constexpr const char* kPayeeBankStatsSql =
    "SELECT lower(trim(payee)), bank, is_cancelled, COUNT(*), TOTAL(amount)\n"
    "         FROM cheques GROUP BY 1, 2, 3";

}  // namespace

Result<std::vector<ChequeRow>> query_cheques_range(Db& db, const std::optional<std::string>& from,
                                                   const std::optional<std::string>& to) {
  auto q = range_query(from, to);
  return cached_query(db, q.sql, q.params, collect_cheque_rows);
}

// The rows are copied rather than written as JSON here, so the caller can release the lock before
// the slower text writing.
Result<ChequeRowsCopy> copy_all_cheques(Db& db) {
  auto q = range_query(std::nullopt, std::nullopt);
  return cached_query(db, q.sql, q.params, copy_cheque_rows);
}

Result<JsonRows> query_cheques_range_json(Db& db, const std::optional<std::string>& from,
                                          const std::optional<std::string>& to) {
  auto q = range_query(from, to);
  return cached_query(db, q.sql, q.params, write_cheque_rows_json);
}

Result<DueRange> check_due_range(const std::optional<std::string>& from, const std::optional<std::string>& to) {
  auto f = parse_date_arg(from);
  if (!f) return make_error(f.error());
  auto t = parse_date_arg(to);
  if (!t) return make_error(t.error());
  // parse_date_arg can succeed without a date, so success alone is not enough; both values must be
  // present before they are dereferenced below.
  if (!f.value() || !t.value()) return make_error("Dates required");
  return DueRange{*f.value(), *t.value()};
}

Result<std::vector<ChequeRow>> get_due_cheques(Db& db, const DueRange& range) {
  auto q = due_query(range);
  return cached_query(db, q.sql, q.params, collect_cheque_rows);
}

Result<JsonRows> get_due_cheques_json(Db& db, const DueRange& range) {
  auto q = due_query(range);
  return cached_query(db, q.sql, q.params, write_cheque_rows_json);
}

Result<std::vector<std::string>> get_history_payees(Db& db) { return cached_text_query(db, kHistoryPayeesSql); }
Result<JsonRows> get_history_payees_json(Db& db) { return cached_text_query_json(db, kHistoryPayeesSql); }

Result<std::vector<PayeeBankStat>> get_payee_bank_stats(Db& db) {
  return cached_query(db, kPayeeBankStatsSql, {}, collect_payee_bank_stats);
}

Result<JsonRows> get_payee_bank_stats_json(Db& db) {
  return cached_query(db, kPayeeBankStatsSql, {}, write_payee_bank_stats_json);
}

}  // namespace vesk
