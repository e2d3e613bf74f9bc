/*
 * Merges the cheques of a backup into the register and replaces the payee and voucher tables. Each
 * JSON record is first read and checked, then updates its own row, is skipped as a duplicate or is
 * inserted, and the summary counts the outcome. restore_cheques writes a safety copy before it
 * opens its transaction, and cheques, payees and vouchers share that one transaction. The commit
 * is the last step, reached only when no write has failed.
 */
#include "backup/restore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "cheques/cheque_dates.h"
#include "common/rfc3339.h"
#include "common/text.h"
#include "db/payee_voucher_store.h"
#include "db/pre_update_copy.h"

namespace vesk {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

namespace {

// The member kinds a record accepts; anything else makes it invalid.
bool read_id(const OJson& v, std::optional<std::int64_t>& out) {
  // Null leaves `out` unset, which the merge treats as a record without an id.
  if (v.is_null()) return true;
  if (!v.is_number_integer()) return false;
  // The cast below would wrap larger values: 9223372036854775808 would turn into a negative id.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return false;
  }
  out = v.get<std::int64_t>();
  return true;
}

bool read_text(const OJson& v, std::string& out) {
  if (!v.is_string()) return false;
  // Trimming happens before valid() runs, so a text of blanks arrives there empty and fails. It
  // also lets the queries below trim only the stored side.
  out = std::string(trim_unicode(v.get_ref<const std::string&>()));
  return true;
}

bool read_opt_text(const OJson& v, std::optional<std::string>& out) {
  if (v.is_null()) return true;
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

bool read_flag(const OJson& v, bool& out) {
  if (v.is_null()) return true;
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

bool valid(const ChequeBackup& c) {
  // NaN already fails the comparison with 0; isfinite is what turns away infinity.
  return !c.bank.empty() && !c.payee.empty() && !c.cheque_no.empty() && std::isfinite(c.amount) && c.amount > 0 &&
         parse_exact_iso_date(c.date).has_value();
}

// Members as an object holds them, or the eight elements of the array form in the same order.
std::optional<ChequeBackup> read_members(const OJson& record) {
  static const OJson kMissing;  // null, but only optional members may be missing
  // The order is the layout of the array form and the source of every index into `m` below, so the
  // names cannot be reordered alone.
  static constexpr const char* kNames[] = {"id", "date", "payee", "bank", "chequeNo", "amount", "createdAt", "isCancelled"};
  const OJson* m[8];
  if (record.is_object()) {
    for (int i = 0; i < 8; ++i) {
      const auto it = record.find(kNames[i]);
      m[i] = it == record.end() ? nullptr : &*it;
    }
  } else if (record.is_array() && record.size() == 8) {
    for (int i = 0; i < 8; ++i) m[i] = &record[static_cast<std::size_t>(i)];
  } else {
    return std::nullopt;
  }
  // Date, payee, bank, chequeNo and amount. Only the object form can fail here, as an array has
  // all eight slots filled.
  for (int required : {1, 2, 3, 4, 5}) {
    if (m[required] == nullptr) return std::nullopt;
  }
  ChequeBackup c;
  if (!read_id(m[0] ? *m[0] : kMissing, c.id) || !read_text(*m[1], c.date) || !read_text(*m[2], c.payee) ||
      !read_text(*m[3], c.bank) || !read_text(*m[4], c.cheque_no) || !m[5]->is_number() ||
      !read_opt_text(m[6] ? *m[6] : kMissing, c.created_at) || !read_flag(m[7] ? *m[7] : kMissing, c.is_cancelled)) {
    return std::nullopt;
  }
  c.amount = m[5]->get<double>();
  return c;
}

// Cheques numbered "n/a" or blank have no number to compare, so stored rows of that kind never
// count as a duplicate.
constexpr const char* kFindDuplicate =
    "SELECT id FROM cheques\n"
    "WHERE lower(trim(bank)) = lower(?1) AND lower(trim(cheque_no)) = lower(?2)\n"
    "AND lower(trim(cheque_no)) <> 'n/a' AND trim(cheque_no) <> ''\n"
    "LIMIT 1";
// One look-up by id answers both questions: is the id taken, and is it the same cheque.
constexpr const char* kById =
    "SELECT lower(trim(bank)) = lower(?2) AND lower(trim(cheque_no)) = lower(?3)\n"
    "FROM cheques WHERE id = ?1";
// created_at stays as stored: a backup's (or a blank one's "now") must not reopen the deletion window.
constexpr const char* kUpdate =
    "UPDATE cheques SET issue_date=?2, payee=?3, bank=?4, cheque_no=?5, amount=?6,\n"
    "is_cancelled=?7 WHERE id=?1";
constexpr const char* kInsertWithId =
    "INSERT INTO cheques(id, issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)\n"
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
constexpr const char* kInsert =
    "INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)\n"
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// Who holds the record's id. If row 7 has the same bank and number as record 7, it is SameCheque
// and gets updated; if row 7 is another cheque, the id is Taken and the record may only go in
// under a new id.
enum class IdUse { Free, SameCheque, Taken };

// The statements of the merge, taken once for the whole loop.
class Merger {
 public:
  // Fetches all five statements before the first record is handled, so one that cannot be prepared
  // ends the restore before any cheque is written.
  static Result<Merger> prepare(Db& db) {
    Merger m(db);
    for (auto [slot, sql] : {std::pair{&m.duplicate_, kFindDuplicate}, std::pair{&m.by_id_, kById},
                             std::pair{&m.update_, kUpdate}, std::pair{&m.insert_with_id_, kInsertWithId},
                             std::pair{&m.insert_, kInsert}}) {
      auto stmt = db.prepare_cached(sql);
      if (!stmt) return make_error(stmt.error());
      *slot = std::move(stmt).value();
    }
    return m;
  }

  // Update its own row, skip a duplicate, or insert.
  Result<void> merge(const ChequeBackup& c, RestoreSummary& summary) {
    // The id is checked before the duplicate search: a cheque already in the register would
    // otherwise find its own row there and be skipped instead of updated.
    const IdUse use = c.id ? id_use(*c.id, c) : IdUse::Free;
    if (use == IdUse::SameCheque) {
      sqlite3_stmt* s = update_.raw();
      sqlite3_bind_int64(s, 1, *c.id);
      bind_fields(s, 2, c);
      sqlite3_bind_int(s, 7, c.is_cancelled ? 1 : 0);
      if (auto r = write(s); !r) return r;
      ++summary.updated;
      return {};
    }
    // An "n/a" cheque skips the search, so one without an id is inserted again at each restore.
    if (!ascii_iequals(c.cheque_no, "n/a") && is_duplicate(c)) {
      ++summary.skipped_duplicates;
      return {};
    }
    const std::string created =
        c.created_at && !trim_unicode(*c.created_at).empty() ? *c.created_at : now_rfc3339();
    // With a taken id the column is left out and SQLite assigns the id, so the other cheque's row
    // stays untouched.
    const bool with_id = c.id && use == IdUse::Free;
    sqlite3_stmt* s = with_id ? insert_with_id_.raw() : insert_.raw();
    // Both inserts share the binding code, shifted by one: with an id the fields take 2 to 6,
    // created_at 7 and the flag 8; without it 1 to 5, 6 and 7.
    int at = 1;
    if (with_id) sqlite3_bind_int64(s, at++, *c.id);
    at = bind_fields(s, at, c);
    bind_text(s, at++, created);
    sqlite3_bind_int(s, at, c.is_cancelled ? 1 : 0);
    if (auto r = write(s); !r) return r;
    ++summary.inserted;
    return {};
  }

 private:
  explicit Merger(Db& db) : db_(&db) {}

  // The record outlives every step of the statements, so its texts are bound without a copy.
  static void bind_text(sqlite3_stmt* s, int at, std::string_view text) {
    sqlite3_bind_text64(s, at, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  // issue_date, payee, bank, cheque_no, amount from `at`; the next free index.
  static int bind_fields(sqlite3_stmt* s, int at, const ChequeBackup& c) {
    for (const std::string* text : {&c.date, &c.payee, &c.bank, &c.cheque_no}) bind_text(s, at++, *text);
    sqlite3_bind_double(s, at++, c.amount);
    return at;
  }

  // A failing query counts as no duplicate.
  bool is_duplicate(const ChequeBackup& c) {
    sqlite3_stmt* s = duplicate_.raw();
    bind_text(s, 1, c.bank);
    bind_text(s, 2, c.cheque_no);
    const bool row = sqlite3_step(s) == SQLITE_ROW;
    // A statement that has been stepped must be reset before it accepts new bindings for the next
    // record.
    sqlite3_reset(s);
    return row;
  }

  // A failing query counts as a free id.
  IdUse id_use(std::int64_t id, const ChequeBackup& c) {
    sqlite3_stmt* s = by_id_.raw();
    sqlite3_bind_int64(s, 1, id);
    bind_text(s, 2, c.bank);
    bind_text(s, 3, c.cheque_no);
    IdUse use = IdUse::Free;
    // No row means the id is free. A row carries the result of the comparison, 1 for the same bank
    // and number.
    if (sqlite3_step(s) == SQLITE_ROW) use = sqlite3_column_int64(s, 0) == 1 ? IdUse::SameCheque : IdUse::Taken;
    sqlite3_reset(s);
    return use;
  }

  Result<void> write(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    // Reset on success and failure alike, since the statement is used again for later records.
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return make_error(db_error_text(*db_));
    return {};
  }

  Db* db_;
  Statement duplicate_, by_id_, update_, insert_with_id_, insert_;
};

// A member that is not given leaves its table alone; a given one empties the table first. The
// caller must hold a transaction, or a failure after a DELETE would leave the table emptied.
Result<void> replace_payees_vouchers(Db& db, const PayeesVouchers& given) {
  if (given.saved_payees) {
    if (auto r = db_execute_no_params(db, "DELETE FROM saved_payees"); !r) return make_error(r.error());
    if (auto r = add_saved_payee_row(db, *given.saved_payees); !r) return r;
  }
  if (given.deleted_payees) {
    if (auto r = db_execute_no_params(db, "DELETE FROM deleted_payees"); !r) return make_error(r.error());
    if (auto r = add_deleted_payee_row(db, *given.deleted_payees); !r) return r;
  }
  if (given.vouchers) {
    if (auto r = db_execute_no_params(db, "DELETE FROM vouchers"); !r) return make_error(r.error());
    if (auto r = upsert_voucher(db, *given.vouchers); !r) return make_error(r.error());
  }
  return {};
}

}  // namespace

std::optional<ChequeBackup> read_cheque_backup(const OJson& record) {
  auto c = read_members(record);
  if (!c || !valid(*c)) return std::nullopt;
  return c;
}

// Best effort: it returns nothing, and an unreadable folder does not stop the restore. If the
// listing breaks off, the copies found so far are still handed on.
void prune_pre_restore_copies(const fs::path& data_dir, const fs::path& just_made) {
  std::error_code ec;
  fs::directory_iterator it(data_dir, ec);
  if (ec) return;
  std::vector<fs::path> copies;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (utf8_lossy(name) != name) continue;  // not Unicode text
    if (name.starts_with(kPreRestorePrefix) && name.ends_with(".sqlite")) copies.push_back(it->path());
  }
  prune_copies(std::move(copies), just_made, kPreRestoreCopiesKept);
}

Result<RestoreSummary> restore_cheques(Db& db, const OJson& records, const fs::path& data_dir, const std::string& stamp,
                                       const PayeesVouchers* payees_vouchers) {
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec) return make_error(ec.message());
  auto copy = write_safety_copy(db.raw(), data_dir, std::string(kPreRestorePrefix) + stamp);
  // Without a safety copy nothing is restored; the register has not been touched at this point.
  if (!copy) return make_error("ERR_PRE_RESTORE_BACKUP: " + copy.error());
  prune_pre_restore_copies(data_dir, copy.value());

  auto tx = Transaction::begin_deferred(db);
  if (!tx) return make_error(tx.error());
  RestoreSummary summary;
  {
    auto merger = Merger::prepare(db);
    if (!merger) return make_error(merger.error());
    // An invalid record is counted and passed over, while a failed write ends the whole restore.
    // Null or an empty array gives no rounds and a summary without cheques.
    for (const OJson& record : records) {
      const auto cheque = read_cheque_backup(record);
      if (!cheque) {
        ++summary.skipped_invalid;
        continue;
      }
      if (auto merged = merger.value().merge(*cheque, summary); !merged) return make_error(merged.error());
    }
  }
  if (payees_vouchers) {
    if (auto r = replace_payees_vouchers(db, *payees_vouchers); !r) return make_error(r.error());
  }
  if (auto r = tx.value().commit(); !r) return make_error(r.error());
  return summary;
}

// Restores these tables alone, in a transaction of its own, and makes no safety copy.
Result<void> restore_payees_vouchers(Db& db, const PayeesVouchers& given) {
  auto tx = Transaction::begin_deferred(db);
  if (!tx) return make_error(tx.error());
  if (auto r = replace_payees_vouchers(db, given); !r) return r;
  return tx.value().commit();
}

}  // namespace vesk
