/*
 * Merges the cheque records of a JSON backup into the register and replaces the payee lists and
 * vouchers. A cheque restore first writes a copy of the database file and prunes old copies, then
 * opens one transaction in which the records are read, checked and merged, and commits at the end.
 * Each record adds to one of the four counts of RestoreSummary: inserted, updated, skipped as
 * duplicate or skipped as invalid. An invalid record is counted and passed over, while a failed
 * write ends the restore before the commit.
 */
#include "backup/restore.h"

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
  if (v.is_null()) return true;
  if (!v.is_number_integer()) return false;
  // An unsigned value above 9223372036854775807 would wrap to a negative id in the conversion
  // below.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return false;
  }
  out = v.get<std::int64_t>();
  return true;
}

bool read_text(const OJson& v, std::string& out) {
  if (!v.is_string()) return false;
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

// Infinity would pass the test for a positive amount, hence isfinite. The length test turns away
// short forms such as "2024-1-5", which parse_iso_date accepts.
bool valid(const ChequeBackup& c) {
  return !c.bank.empty() && !c.payee.empty() && !c.cheque_no.empty() && std::isfinite(c.amount) && c.amount > 0 &&
         c.date.size() == 10 && parse_iso_date(c.date).has_value();
}

// Members as an object holds them, or the eight elements of the array form in the same order.
std::optional<ChequeBackup> read_members(const OJson& record) {
  static const OJson kMissing;  // null, but only optional members may be missing
  static constexpr const char* kNames[] = {"id", "date", "payee", "bank", "chequeNo", "amount", "createdAt", "isCancelled"};
  // Pointers into the record, null where an object lacks the member; nothing is copied until its
  // kind is checked.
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
  // Date, payee, bank, chequeNo and amount; their pointers are dereferenced below without a
  // further test.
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

// One prepared query with a row or not; a failing query counts as no row.
bool has_row(Db& db, std::string_view sql, const SqlParams& params) {
  auto stmt = db.prepare_cached(sql);
  if (!stmt || !stmt.value().bind(params)) return false;
  auto row = stmt.value().step();
  stmt.value().reset();
  return row && row.value();
}

// SQLite's built-in lower() folds only ASCII letters, so "ABC" matches "abc" but "É" does not
// match "é". Rows numbered "n/a" or left blank never count as duplicates.
constexpr const char* kFindDuplicate =
    "SELECT id FROM cheques\n"
    "WHERE lower(trim(bank)) = lower(?1) AND lower(trim(cheque_no)) = lower(?2)\n"
    "AND lower(trim(cheque_no)) <> 'n/a' AND trim(cheque_no) <> ''\n"
    "LIMIT 1";
// Holds only when the row with this id is also the same cheque; an id alone may belong to another
// cheque of this register.
constexpr const char* kSameCheque =
    "SELECT 1 FROM cheques WHERE id = ?1\n"
    "AND lower(trim(bank)) = lower(?2) AND lower(trim(cheque_no)) = lower(?3)";
constexpr const char* kIdTaken = "SELECT 1 FROM cheques WHERE id = ?1";
constexpr const char* kUpdate =
    "UPDATE cheques SET issue_date=?2, payee=?3, bank=?4, cheque_no=?5, amount=?6,\n"
    "created_at=?7, is_cancelled=?8 WHERE id=?1";
constexpr const char* kInsertWithId =
    "INSERT INTO cheques(id, issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)\n"
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
constexpr const char* kInsert =
    "INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)\n"
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";

Result<void> run_cached(Db& db, std::string_view sql, const SqlParams& params) {
  auto stmt = db.prepare_cached(sql);
  if (!stmt) return make_error(stmt.error());
  auto r = execute_prepared(db, stmt.value(), params);
  if (!r) return make_error(r.error());
  return {};
}

// Merges one valid record: update its own row, skip a duplicate, or insert.
Result<void> merge(Db& db, const ChequeBackup& c, RestoreSummary& summary) {
  const bool no_number = ascii_iequals(c.cheque_no, "n/a");
  const bool duplicate = !no_number && has_row(db, kFindDuplicate, {c.bank, c.cheque_no});
  const std::string created =
      c.created_at && !trim_unicode(*c.created_at).empty() ? *c.created_at : now_rfc3339();
  SqlParams values{c.date, c.payee, c.bank, c.cheque_no, c.amount, created, c.is_cancelled};
  // The own row comes first, since it would also be found as a duplicate of itself. Example: a
  // record with id 7, bank "ABC" and number "100" updates row 7 if that row holds the same bank
  // and number; if only row 9 holds them, the record is skipped.
  if (c.id && has_row(db, kSameCheque, {*c.id, c.bank, c.cheque_no})) {
    // The id goes in front to become ?1, which moves the other values to ?2 through ?8 as this
    // statement numbers them.
    values.insert(values.begin(), *c.id);
    if (auto r = run_cached(db, kUpdate, values); !r) return r;
    ++summary.updated;
    return {};
  }
  if (duplicate) {
    ++summary.skipped_duplicates;
    return {};
  }
  // An id held by a different cheque is not overwritten: the record goes in without its id.
  if (c.id && !has_row(db, kIdTaken, {*c.id})) {
    values.insert(values.begin(), *c.id);
    if (auto r = run_cached(db, kInsertWithId, values); !r) return r;
  } else {
    if (auto r = run_cached(db, kInsert, values); !r) return r;
  }
  ++summary.inserted;
  return {};
}

}  // namespace

std::optional<ChequeBackup> read_cheque_backup(const OJson& record) {
  auto c = read_members(record);
  if (!c || !valid(*c)) return std::nullopt;
  return c;
}

void prune_pre_restore_copies(const fs::path& data_dir) {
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
  if (copies.size() <= kPreRestoreCopiesKept) return;
  // The stamp has a fixed width with the year first, so text order is order of time.
  std::sort(copies.begin(), copies.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  // With seven copies i runs over 0 and 1, the two smallest paths; a failed removal is ignored.
  for (std::size_t i = 0; i + kPreRestoreCopiesKept < copies.size(); ++i) fs::remove(copies[i], ec);
}

Result<RestoreSummary> restore_cheques(Db& db, const OJson& records, const fs::path& data_dir,
                                       const std::string& stamp) {
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec) return make_error(ec.message());
  const fs::path target = data_dir / (std::string(kPreRestorePrefix) + stamp + ".sqlite");
  // Made before the transaction opens, so the copy holds the register as it was, and a failed copy
  // ends the restore with no record merged.
  if (auto copied = copy_database_file(db.raw(), target); !copied) {
    return make_error("ERR_PRE_RESTORE_BACKUP: " + copied.error());
  }
  prune_pre_restore_copies(data_dir);

  auto tx = Transaction::begin_deferred(db);
  if (!tx) return make_error(tx.error());
  RestoreSummary summary;
  // Iterating a lone number or string visits the value itself once, so it counts as one invalid
  // record; null has no elements and gives a summary of zeros.
  for (const OJson& record : records) {
    const auto cheque = read_cheque_backup(record);
    if (!cheque) {
      ++summary.skipped_invalid;
      continue;
    }
    if (auto merged = merge(db, *cheque, summary); !merged) return make_error(merged.error());
  }
  if (auto r = tx.value().commit(); !r) return make_error(r.error());
  return summary;
}

// Each table is emptied before its list is added, so old rows do not survive. All three share one
// commit, and a failure on the way returns before it.
Result<void> restore_payees_vouchers(Db& db, const std::optional<std::vector<std::string>>& saved_payees,
                                     const std::optional<std::vector<std::string>>& deleted_payees,
                                     const std::optional<nlohmann::json>& vouchers) {
  auto tx = Transaction::begin_deferred(db);
  if (!tx) return make_error(tx.error());
  if (saved_payees) {
    if (auto r = db_execute_no_params(db, "DELETE FROM saved_payees"); !r) return make_error(r.error());
    if (auto r = add_saved_payee_row(db, *saved_payees); !r) return r;
  }
  if (deleted_payees) {
    if (auto r = db_execute_no_params(db, "DELETE FROM deleted_payees"); !r) return make_error(r.error());
    if (auto r = add_deleted_payee_row(db, *deleted_payees); !r) return r;
  }
  if (vouchers) {
    if (auto r = db_execute_no_params(db, "DELETE FROM vouchers"); !r) return make_error(r.error());
    if (auto r = upsert_voucher(db, *vouchers); !r) return make_error(r.error());
  }
  return tx.value().commit();
}

}  // namespace vesk
