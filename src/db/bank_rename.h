#pragma once
// Replaces misspelt bank names of older catalogues in the register and in the bank-keyed values
// the page keeps in settings. Runs at every start and when the page asks for it.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"
#include "db/db.h"

namespace vesk {

// (old name, new name), in the order they are applied.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kBankAliases{{
    {"AXIX Bank", "AXIS Bank"},
}};

// Settings whose value is a JSON object keyed by bank name.
inline constexpr std::array<std::string_view, 3> kBankKeyedSettings{"saved_layouts", "bank_cheque_numbers",
                                                                    "bank_defaults_in_use"};

struct BankRenameSummary {
  std::vector<std::string> keys;  // settings rewritten, in the order of rewriting
  int64_t updated = 0;            // cheques given the new name
  int64_t kept = 0;               // cheques still under an old name (their number is taken)
};

// Renames member names that are exactly an old name; when the new name is already a member,
// the old member is dropped and the existing one kept. True when something changed.
bool rename_bank_keys(nlohmann::json& object);

// All of it in one deferred transaction; the first failure rolls everything back.
Result<BankRenameSummary> migrate_bank_names(Db& db);

}  // namespace vesk
