#pragma once
// The key/value table `settings`, and which keys the page may reach through the settings
// commands. Callers hold the AppState.db lock.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "db/db.h"

namespace vesk {

// The one table of settings keys the page may read and write.
inline constexpr std::array<std::string_view, 12> kPageSettingKeys = {
    "app_theme",
    "cheque_reminders_enabled",
    "saved_layouts",
    "branding_settings",
    "bank_cheque_numbers",
    "default_bank",
    "old_msi_dont_ask",
    "printer_profiles",
    "remote_bank_profiles",
    "remote_printer_profiles",
    "remote_bank_state",
    "bank_defaults_in_use",
};

// Keys whose data lives in tables of their own.
inline constexpr std::array<std::string_view, 3> kTableBackedKeys = {"saved_payees", "deleted_payees",
                                                                     "saved_vouchers"};

// True for the three table-backed keys, with white space around them and in any A-Z case.
bool is_table_backed_key(std::string_view key);
// True for the allow-listed keys, compared exactly.
bool is_allowed_setting_key(std::string_view key);

// The value, or none for no row, a failed query or a value that is not text. Never fails.
std::optional<std::string> read_setting(Db& db, std::string_view key);
// None only for no row; any other failure is an error.
Result<std::optional<std::string>> get_setting(Db& db, std::string_view key);
// Insert or replace; the number of rows changed.
Result<int64_t> put_setting(Db& db, std::string_view key, std::string_view value);
// Insert or replace (the `excluded.` form).
Result<void> upsert_setting(Db& db, std::string_view key, std::string_view value);
// Deleting a key that is not there succeeds.
Result<void> delete_setting(Db& db, std::string_view key);

}  // namespace vesk
