/*
 * Holds the SQL for the tables and indexes and runs it in a fixed order. The statements use IF NOT
 * EXISTS, which lets them run on each start but leaves an existing table's columns as they are;
 * the one later column therefore has its own ALTER statement.
 */
#include "db/schema.h"

namespace vesk {

const char* const kSchemaBatch =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);\n"
    "         CREATE TABLE IF NOT EXISTS banks (name TEXT PRIMARY KEY, x_offset REAL NOT NULL DEFAULT 0, "
    "y_offset REAL NOT NULL DEFAULT 0);\n"
    "         CREATE TABLE IF NOT EXISTS cheques (id INTEGER PRIMARY KEY, issue_date TEXT NOT NULL, "
    "payee TEXT NOT NULL, bank TEXT NOT NULL, cheque_no TEXT NOT NULL, amount REAL NOT NULL, "
    "created_at TEXT NOT NULL, is_cancelled BOOLEAN NOT NULL DEFAULT 0);\n"
    "         CREATE TABLE IF NOT EXISTS error_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "timestamp TEXT NOT NULL, message TEXT NOT NULL);\n"
    "         CREATE INDEX IF NOT EXISTS idx_cheques_date ON cheques(issue_date);\n"
    "         CREATE INDEX IF NOT EXISTS idx_cheques_created_at ON cheques(created_at);";

// SQLite adds a NOT NULL column to an existing table only with a default that is not NULL; rows
// already there read as 0.
const char* const kAddIsCancelledColumn = "ALTER TABLE cheques ADD COLUMN is_cancelled BOOLEAN NOT NULL DEFAULT 0";

// The bank "City " with number "0012" clashes with "city" and "0012 ". Blank numbers and "N/A" in
// any case are outside the index and may repeat.
const char* const kChequeNumberIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS ux_cheques_bank_number \n"
    "         ON cheques(lower(trim(bank)), lower(trim(cheque_no))) \n"
    "         WHERE lower(trim(cheque_no)) <> 'n/a' AND trim(cheque_no) <> ''";

// NOCASE makes "Rent" and "RENT" one name. It folds ASCII letters only, and it also governs ORDER
// BY on these columns.
const char* const kPayeeVoucherBatch =
    "CREATE TABLE IF NOT EXISTS saved_payees (\n"
    "             id INTEGER PRIMARY KEY,\n"
    "             name TEXT NOT NULL UNIQUE COLLATE NOCASE);\n"
    "         CREATE TABLE IF NOT EXISTS deleted_payees (\n"
    "             name TEXT PRIMARY KEY COLLATE NOCASE);\n"
    "         CREATE TABLE IF NOT EXISTS vouchers (\n"
    "             cheque_id INTEGER PRIMARY KEY,\n"
    "             vch_no TEXT NOT NULL DEFAULT '',\n"
    "             data TEXT NOT NULL);";

Result<void> create_schema(Db& db) {
  if (auto r = db_execute_batch(db, kSchemaBatch); !r) return r;
  // Fails with a duplicate column on every current table; only older tables lack it.
  (void)db_execute_batch(db, kAddIsCancelledColumn);
  // Fails when existing rows already break the rule; the payee and voucher tables are then not
  // created by this call.
  if (auto r = db_execute_batch(db, kChequeNumberIndex); !r) return r;
  return create_payee_voucher_tables(db);
}

Result<void> create_payee_voucher_tables(Db& db) { return db_execute_batch(db, kPayeeVoucherBatch); }

}  // namespace vesk
