#pragma once
// Bulk writes of saved payees, deleted payees and vouchers, shared by the start-up move of the
// legacy settings, the restore, saving one voucher and the cheque deletions. The caller holds
// the AppState.db lock and, where writes must stand or fall together, runs the transaction.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/result.h"
#include "db/db.h"

namespace vesk {

// Each name trimmed of Unicode white space (a blank name is stored as the empty text); a name
// already present in any letter case is left as it is. Stops at the first failure.
Result<void> add_saved_payee_row(Db& db, const std::vector<std::string>& names);
Result<void> add_deleted_payee_row(Db& db, const std::vector<std::string>& names);

// Stores each member of `vouchers` (cheque id as decimal text -> voucher object) in byte order
// of the names; returns the members that could not be stored (a name that is not a whole
// number, or a value that is not an object). Stops at the first database failure.
Result<nlohmann::json> upsert_voucher(Db& db, const nlohmann::json& vouchers);

// The voucher of one cheque, replacing an earlier one; "Invalid voucher." unless `data` is an object.
Result<void> save_voucher(Db& db, int64_t cheque_id, const nlohmann::json& data);

// Every stored voucher whose data is valid JSON, keyed by the cheque id as decimal text (in byte
// order of those names, each voucher's members in their stored order); rows of broken JSON are
// left out.
Result<nlohmann::ordered_json> read_vouchers(Db& db);

// The deleted payees' names in case-insensitive order.
Result<std::vector<std::string>> list_deleted_payees(Db& db);

// Removes the vouchers whose cheque no longer exists; the number removed.
Result<int64_t> purge_orphan_vouchers(Db& db);

}  // namespace vesk
