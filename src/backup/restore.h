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

// Copies the open database to "vesk_pre_restore_<stamp>.sqlite" in `data_dir`, keeps the five
// newest copies, then merges `records` in one transaction. `stamp` is the local "%Y%m%d_%H%M%S".
Result<RestoreSummary> restore_cheques(Db& db, const nlohmann::ordered_json& records,
                                       const std::filesystem::path& data_dir, const std::string& stamp);

// Keeps the five pre-restore copies with the greatest paths; never fails.
void prune_pre_restore_copies(const std::filesystem::path& data_dir);

// Each given list replaces its table (an empty list empties it; none leaves it alone), all in one transaction.
Result<void> restore_payees_vouchers(Db& db, const std::optional<std::vector<std::string>>& saved_payees,
                                     const std::optional<std::vector<std::string>>& deleted_payees,
                                     const std::optional<nlohmann::json>& vouchers);

}  // namespace vesk
