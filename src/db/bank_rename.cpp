/*
 * Moves bank names from the old spellings in kBankAliases to the new ones, in cheque rows and in
 * settings. migrate_bank_names opens the transaction, runs the register pass and then the settings
 * pass, and commits last; both passes add to one summary. An early return leaves the rollback to
 * the transaction's destructor. Matching differs by place: cheque rows and default_bank ignore
 * ASCII case and outer white space, while JSON member names must be equal byte for byte.
 */
#include "db/bank_rename.h"

#include "common/text.h"
#include "db/settings_store.h"

namespace vesk {

namespace {

using nlohmann::json;

// Bytes that are not valid UTF-8 are written as U+FFFD; with the default handler dump() would
// throw.
std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// The setting parsed as a JSON object; none when it is missing or not an object.
Result<std::optional<json>> read_object_setting(Db& db, std::string_view key) {
  auto value = get_setting(db, key);
  if (!value) return make_error(value.error());
  if (!value.value()) return std::optional<json>();
  auto parsed = json_or_none(*value.value());
  // Text that does not parse, or parses to an array or scalar, looks like a missing key to the
  // callers, so they skip it and the stored text stays as it is.
  if (!parsed || !parsed->is_object()) return std::optional<json>();
  return parsed;
}

Result<void> write_back(Db& db, std::string_view key, const json& object, BankRenameSummary& summary) {
  auto written = put_setting(db, key, compact(object));
  if (!written) return make_error(written.error());
  summary.keys.emplace_back(key);
  return {};
}

Result<int64_t> count_old_name(Db& db, std::string_view old_name) {
  auto count = db_prepare(db, "SELECT COUNT(*) FROM cheques WHERE lower(trim(bank)) = lower(?1)");
  if (!count) return make_error(count.error());
  if (auto bound = count.value().bind({old_name}); !bound) return make_error(bound.error());
  auto row = count.value().step();
  if (!row) return make_error(row.error());
  return row.value() ? count.value().column_int64(0) : 0;
}

Result<void> rename_in_register(Db& db, BankRenameSummary& summary) {
  for (const auto& [old_name, new_name] : kBankAliases) {
    // Each statement scans the whole register; with no old name left, as on nearly every start,
    // the count alone answers what the update would change (nothing) and what it would leave.
    auto before = count_old_name(db, old_name);
    if (!before) return make_error(before.error());
    if (before.value() == 0) continue;

    // OR IGNORE skips a row whose new name would break a uniqueness constraint instead of failing
    // the whole update. With 5 matching rows and 2 collisions, `changed` is 3 and the second count
    // finds the 2 left over.
    auto changed = db_execute(db, "UPDATE OR IGNORE cheques SET bank = ?2 WHERE lower(trim(bank)) = lower(?1)",
                              {old_name, new_name});
    if (!changed) return make_error(changed.error());
    summary.updated += changed.value();

    auto left = count_old_name(db, old_name);
    if (!left) return make_error(left.error());
    if (left.value() > 0) summary.kept += left.value();
  }
  return {};
}

Result<void> rename_in_settings(Db& db, BankRenameSummary& summary) {
  for (std::string_view key : kBankKeyedSettings) {
    auto object = read_object_setting(db, key);
    if (!object) return make_error(object.error());
    // An unchanged object is not written back, so summary.keys holds just the settings that really
    // changed.
    if (!object.value() || !rename_bank_keys(*object.value())) continue;
    if (auto r = write_back(db, key, *object.value(), summary); !r) return r;
  }

  auto state = read_object_setting(db, "remote_bank_state");
  if (!state) return make_error(state.error());
  if (state.value()) {
    json& object = *state.value();
    bool changed = false;
    for (const char* member : {"applied", "undone"}) {
      auto it = object.find(member);
      // The call stands left of ||, so "undone" is still renamed after "applied" has set
      // `changed`.
      if (it != object.end() && it->is_object()) changed = rename_bank_keys(*it) || changed;
    }
    if (changed) {
      if (auto r = write_back(db, "remote_bank_state", object, summary); !r) return r;
    }
  }

  auto default_bank = get_setting(db, "default_bank");
  if (!default_bank) return make_error(default_bank.error());
  if (default_bank.value()) {
    // The view points into default_bank, which lives to the end of the function. A stored " axix
    // bank " matches and is replaced by "AXIS Bank".
    const std::string_view trimmed = trim_unicode(*default_bank.value());
    for (const auto& [old_name, new_name] : kBankAliases) {
      if (!ascii_iequals(trimmed, old_name)) continue;
      auto written = put_setting(db, "default_bank", new_name);
      if (!written) return make_error(written.error());
      summary.keys.emplace_back("default_bank");
      break;
    }
  }
  return {};
}

}  // namespace

bool rename_bank_keys(json& object) {
  if (!object.is_object()) return false;
  bool changed = false;
  for (const auto& [old_name, new_name] : kBankAliases) {
    const std::string old_key(old_name);
    auto it = object.find(old_key);
    if (it == object.end()) continue;
    // The value is taken out before erase(), which invalidates the iterator.
    json value = std::move(*it);
    object.erase(it);
    const std::string new_key(new_name);
    // {"AXIX Bank": 1, "AXIS Bank": 2} ends as {"AXIS Bank": 2}; this counts as a change too,
    // because the old member is gone.
    if (!object.contains(new_key)) object[new_key] = std::move(value);
    changed = true;
  }
  return changed;
}

Result<BankRenameSummary> migrate_bank_names(Db& db) {
  // A deferred transaction asks for the write lock at its first write, so a run that finds no old
  // name only reads.
  auto tx = Transaction::begin_deferred(db);
  if (!tx) return make_error(tx.error());
  BankRenameSummary summary;
  if (auto r = rename_in_register(db, summary); !r) return make_error(r.error());
  if (auto r = rename_in_settings(db, summary); !r) return make_error(r.error());
  if (auto r = tx.value().commit(); !r) return make_error(r.error());
  return summary;
}

}  // namespace vesk
