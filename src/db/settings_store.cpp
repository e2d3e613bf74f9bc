/*
 * Reads and writes single rows of the settings table and answers which keys belong to which group.
 * The two readers differ in how they treat failure: one folds it into "no value", the other passes
 * it on. The writers rely on the key being the table's primary key, which turns an insert of a
 * known key into an update.
 */
#include "db/settings_store.h"

#include "common/text.h"

namespace vesk {

bool is_table_backed_key(std::string_view key) {
  // " Saved_Payees " is folded to "saved_payees" and matches, so spacing or capitals do not get a
  // key past this test.
  const std::string folded = ascii_lower(trim_unicode(key));
  for (std::string_view k : kTableBackedKeys) {
    if (folded == k) return true;
  }
  return false;
}

bool is_allowed_setting_key(std::string_view key) {
  for (std::string_view k : kPageSettingKeys) {
    if (key == k) return true;
  }
  return false;
}

// For callers that have a default at hand; use get_setting where a failed query must not look like
// a missing row.
std::optional<std::string> read_setting(Db& db, std::string_view key) {
  auto stmt = db_prepare(db, "SELECT value FROM settings WHERE key = ?1");
  if (!stmt) return std::nullopt;
  return row_text_or_none(query_optional_text(db, stmt.value(), {key}));
}

Result<std::optional<std::string>> get_setting(Db& db, std::string_view key) {
  auto stmt = db_prepare(db, "SELECT value FROM settings WHERE key=?1");
  if (!stmt) return make_error(stmt.error());
  return query_optional_text(db, stmt.value(), {key});
}

Result<int64_t> put_setting(Db& db, std::string_view key, std::string_view value) {
  return db_execute(db, "INSERT INTO settings(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value=?2",
                    {key, value});
}

Result<void> upsert_setting(Db& db, std::string_view key, std::string_view value) {
  auto r = db_execute(db,
                      "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE "
                      "SET value = excluded.value",
                      {key, value});
  // The row count is dropped; only the failure matters to callers of this form.
  if (!r) return make_error(r.error());
  return {};
}

Result<void> delete_setting(Db& db, std::string_view key) {
  auto r = db_execute(db, "DELETE FROM settings WHERE key = ?1", {key});
  if (!r) return make_error(r.error());
  return {};
}

}  // namespace vesk
