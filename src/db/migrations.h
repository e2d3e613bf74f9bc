#pragma once
// Start-up moves of data that older versions kept in settings.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace vesk {

class Db;

// A plain master PIN of an older version becomes an Argon2id hash; the plain keys are deleted.
// Runs its statements one by one: a hash already stored stays even when a later delete fails.
Result<void> migrate_legacy_pin(Db& db);

// Moves the legacy saved_payees, deleted_payees and saved_vouchers settings into their tables in one
// transaction. Returns the legacy keys whose values could not be read and were kept under
// "<key>_unreadable", in the order processed.
Result<std::vector<std::string>> migrate_legacy_payees_vouchers(Db& db);

// The name a legacy payee list item stands for; nothing for items to skip.
std::optional<std::string> next_legacy_payee_name(const nlohmann::json& item);

// ["a", "b"]: how the kept keys appear in the error log.
std::string kept_keys_text(const std::vector<std::string>& keys);

}  // namespace vesk
