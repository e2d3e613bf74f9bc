/*
 * Turns values left in the settings table into a PIN hash and into payee and voucher rows. The PIN
 * move runs one statement at a time, while the payee and voucher moves share one deferred
 * transaction, so a failure there leaves their settings as they were. Each list is read, stored
 * and only then deleted. Text that cannot be used is first copied to a second key, and the names
 * of such keys travel in `kept` up to the caller.
 */
#include "db/migrations.h"

#include <sodium.h>

#include "common/json_read.h"
#include "common/text.h"
#include "db/db.h"
#include "db/payee_voucher_store.h"
#include "db/schema.h"
#include "db/settings_store.h"
#include "pin/pin_hash.h"

namespace vesk {

namespace {

using Json = nlohmann::json;

// The replace handler writes U+FFFD for invalid UTF-8; the default handler would throw instead.
std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Must run before the caller deletes the original row. The key joins `kept` only after the write
// succeeded, so the list names no text that was not stored.
Result<void> keep_unreadable_setting(Db& db, const std::string& key, const std::string& text,
                                     std::vector<std::string>& kept) {
  auto stored = put_setting(db, key + "_unreadable", text);
  if (!stored) return make_error(stored.error());
  kept.push_back(key);
  return {};
}

bool is_blank(std::string_view value) { return trim_unicode(value).empty(); }
// A missing value, an empty one and one of white space only count alike as absent.
bool has_text(const std::optional<std::string>& value) { return value && !is_blank(*value); }

// One legacy payee list; no value moves nothing.
Result<void> move_payee_list(Db& db, const std::string& key, std::vector<std::string>& kept) {
  auto read = get_setting(db, key);
  if (!read) return make_error(read.error());
  if (!read.value()) return {};
  const std::string& text = *read.value();

  // Failed parsing and a literal `null` both end as JSON null. Neither is an array, so non-blank
  // text is kept as unreadable, while blank text just goes with its row.
  Json parsed = parse_json_bounded<Json>(text).value_or(Json(nullptr));
  if (parsed.is_array()) {
    std::vector<std::string> names;
    for (const Json& item : parsed) {
      // Items without a usable name are skipped and do not make the list unreadable: ["a", true,
      // 12] stores "a" and "12".
      if (auto name = next_legacy_payee_name(item)) names.push_back(std::move(*name));
    }
    auto added = key == "saved_payees" ? add_saved_payee_row(db, names) : add_deleted_payee_row(db, names);
    if (!added) return make_error(added.error());
  } else if (!is_blank(text)) {
    if (auto r = keep_unreadable_setting(db, key, text, kept); !r) return r;
  }
  auto removed = db_execute(db, "DELETE FROM settings WHERE key=?1", {key});
  if (!removed) return make_error(removed.error());
  return {};
}

// Members that cannot be stored survive here: {"12": {}, "abc": {}} writes cheque 12 and keeps
// {"abc":{}} under the second key.
Result<void> move_vouchers(Db& db, std::vector<std::string>& kept) {
  auto read = get_setting(db, "saved_vouchers");
  if (!read) return make_error(read.error());
  if (!read.value()) return {};
  const std::string& text = *read.value();

  Json parsed = parse_json_bounded<Json>(text).value_or(Json(nullptr));
  if (parsed.is_object()) {
    auto left_over = upsert_voucher(db, parsed);
    if (!left_over) return make_error(left_over.error());
    if (!left_over.value().empty()) {
      if (auto r = keep_unreadable_setting(db, "saved_vouchers", compact(left_over.value()), kept); !r) return r;
    }
  } else if (!is_blank(text)) {
    if (auto r = keep_unreadable_setting(db, "saved_vouchers", text, kept); !r) return r;
  }
  auto removed = db_execute_no_params(db, "DELETE FROM settings WHERE key='saved_vouchers'");
  if (!removed) return make_error(removed.error());
  return {};
}

}  // namespace

std::optional<std::string> next_legacy_payee_name(const Json& item) {
  std::string name;
  if (item.is_object()) {
    auto member = item.find("name");
    if (member == item.end() || !member->is_string()) return std::nullopt;
    name = trim_unicode(member->get_ref<const std::string&>());
  } else if (item.is_string()) {
    name = trim_unicode(item.get_ref<const std::string&>());
  } else if (item.is_number()) {
    // Numbers take their JSON spelling, so 12 becomes "12".
    name = item.dump();
  } else {
    return std::nullopt;
  }
  if (name.empty()) return std::nullopt;
  return name;
}

std::string kept_keys_text(const std::vector<std::string>& keys) {
  std::string text = "[";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i) text += ", ";
    text += "\"" + keys[i] + "\"";
  }
  return text + "]";
}

// A stored hash wins over a plain PIN, yet the plain keys are deleted in both cases. Deletion
// comes last: when hashing or storing the hash fails, the plain PIN is still there for another
// attempt.
Result<void> migrate_legacy_pin(Db& db) {
  const bool has_hash = has_text(read_setting(db, "master_pin_hash"));
  std::optional<std::string> legacy;
  // The first key with text wins, so a blank master_pin falls through to master_admin_pin.
  for (const char* key : {"master_pin", "master_admin_pin"}) {
    if (auto value = read_setting(db, key); has_text(value)) {
      legacy = std::string(trim_unicode(*value));
      break;
    }
  }

  if (!has_hash && legacy) {
    auto phc = hash_pin(*legacy);
    // The format test has to read the PIN before the next line wipes it.
    const bool legacy_format = !is_valid_pin_format(*legacy);
    sodium_memzero(legacy->data(), legacy->size());
    if (!phc) return make_error(phc.error());
    if (auto r = upsert_setting(db, "master_pin_hash", phc.value()); !r) return r;
    if (legacy_format) {
      if (auto r = upsert_setting(db, "master_pin_legacy", "1"); !r) return r;
    }
  }
  for (const char* key : {"master_pin", "master_admin_pin"}) {
    if (auto r = delete_setting(db, key); !r) return r;
  }
  return {};
}

Result<std::vector<std::string>> migrate_legacy_payees_vouchers(Db& db) {
  if (auto r = create_payee_voucher_tables(db); !r) return make_error(r.error());

  bool any = false;
  for (const char* key : {"saved_payees", "deleted_payees", "saved_vouchers"}) {
    auto read = get_setting(db, key);
    if (read && read.value()) any = true;
  }
  // With nothing to move no transaction is opened, though the tables now exist.
  if (!any) return std::vector<std::string>{};

  auto tx = Transaction::begin_deferred(db);
  if (!tx) return make_error(tx.error());
  std::vector<std::string> kept;
  // Dropping the transaction without commit rolls every step back.
  for (const char* key : {"saved_payees", "deleted_payees"}) {
    if (auto r = move_payee_list(db, key, kept); !r) return make_error(r.error());
  }
  if (auto r = move_vouchers(db, kept); !r) return make_error(r.error());
  // `kept` is returned only after the commit, because a rollback also undoes the copies it names.
  if (auto r = tx.value().commit(); !r) return make_error(r.error());
  return kept;
}

}  // namespace vesk
