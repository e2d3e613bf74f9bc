#pragma once
// The tables and indexes created or completed on every start.
#include "common/result.h"
#include "db/db.h"

namespace vesk {

extern const char* const kSchemaBatch;
extern const char* const kAddIsCancelledColumn;
extern const char* const kChequeNumberIndex;
extern const char* const kPayeeVoucherBatch;

// The schema batch, the added column (its failure ignored: it exists on current tables), the unique
// index and the payee and voucher tables; the first other failure is returned.
Result<void> create_schema(Db& db);

Result<void> create_payee_voucher_tables(Db& db);

}  // namespace vesk
