#pragma once
// Restoring a JSON backup: the cheque records merged into the register after a safety copy of the
// database, and the payee lists and vouchers replaced. Callers hold the AppState.db lock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "db/db.h"

namespace vesk {

inline constexpr const char* kPreRestorePrefix = "vesk_pre_restore_";
inline constexpr std::size_t kPreRestoreCopiesKept = 5;

struct RestoreSummary {
  std::int64_t inserted = 0;
  std::int64_t updated = 0;
  std::int64_t skipped_duplicates = 0;
  std::int64_t skipped_invalid = 0;
};

// One cheque record of a backup, checked and trimmed; none when it is not a valid record.
struct ChequeBackup {
  std::optional<std::int64_t> id;
  std::string date, payee, bank, cheque_no;
  double amount = 0;
  std::optional<std::string> created_at;
  bool is_cancelled = false;
};
std::optional<ChequeBackup> read_cheque_backup(const nlohmann::ordered_json& record);

// What restore_payees_vouchers replaces: each given list replaces its table (an empty list
// empties it; none leaves it alone).
struct PayeesVouchers {
  std::optional<std::vector<std::string>> saved_payees;
  std::optional<std::vector<std::string>> deleted_payees;
  std::optional<nlohmann::json> vouchers;
};

// Copies the open database to "vesk_pre_restore_<stamp>.sqlite" in `data_dir` (a whole, checked
// copy under a name of its own), keeps five copies, then merges `records` in one transaction;
// with `payees_vouchers`, that same transaction also replaces them, so the register, the payees
// and the vouchers are restored together or not at all. `stamp` is the local "%Y%m%d_%H%M%S".
// An updated cheque keeps its stored created_at: a restore never reopens its deletion window.
Result<RestoreSummary> restore_cheques(Db& db, const nlohmann::ordered_json& records,
                                       const std::filesystem::path& data_dir, const std::string& stamp,
                                       const PayeesVouchers* payees_vouchers = nullptr);

// Keeps `just_made` and the four newest other pre-restore copies (by when they were written); never fails.
void prune_pre_restore_copies(const std::filesystem::path& data_dir, const std::filesystem::path& just_made);

// The lists and vouchers replaced in one transaction.
Result<void> restore_payees_vouchers(Db& db, const PayeesVouchers& given);

}  // namespace vesk
