#pragma once
// The register's records as the page sees them, read from query rows.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/byte_block.h"
#include "common/json_writer.h"
#include "common/result.h"

namespace vesk {

class Statement;

// Every query that returns cheques selects exactly these columns in this order.
inline constexpr const char* CHEQUE_COLUMNS =
    "id, issue_date, payee, bank, cheque_no, amount, is_cancelled, created_at";

struct ChequeRow {
  std::int64_t id = 0;
  std::string date;
  std::string payee;
  std::string bank;
  std::string cheque_no;
  double amount = 0;
  bool is_cancelled = false;
  std::string created_at;  // empty for rows of older databases that have none
  bool operator==(const ChequeRow&) const = default;
};

struct PayeeBankStat {
  std::string payee_key;  // trimmed and lower-cased by SQLite
  std::string bank;       // as stored
  bool is_cancelled = false;
  std::int64_t count = 0;
  double amount = 0;
  bool operator==(const PayeeBankStat&) const = default;
};

// The row the statement is on, columns as CHEQUE_COLUMNS. A value of the wrong type is an
// error naming the column index and the type found.
Result<ChequeRow> map_cheque_row(const Statement& row);

// Steps `stmt` to its end; the first failing row (or step) ends it with that error.
Result<std::vector<ChequeRow>> collect_cheque_rows(Statement& stmt);

// Columns: payee key (text), bank (text), cancelled (integer), count (integer), sum (real).
Result<std::vector<PayeeBankStat>> collect_payee_bank_stats(Statement& stmt);

// A list's JSON text and how many rows it holds.
struct JsonRows {
  JsonText text;
  size_t rows = 0;
};

// The JSON texts below are byte for byte the bridge's text of the trees beside them; they are
// written straight from the rows, without a tree.

// Steps `stmt` to its end, writing each row as it is read; errors as collect_cheque_rows.
Result<JsonRows> write_cheque_rows_json(Statement& stmt);

// Rows kept to be written later (after a lock is released), packed one after the other in one
// block: copying 100,000 rows makes one growing block rather than half a million strings.
class ChequeRowsCopy {
 public:
  size_t size() const { return rows_; }

 private:
  friend Result<ChequeRowsCopy> copy_cheque_rows(Statement& stmt);
  friend JsonText cheque_rows_json_text(const ChequeRowsCopy& copy);
  ByteBlock packed_;
  size_t rows_ = 0;
};

// Steps `stmt` to its end; errors as collect_cheque_rows.
Result<ChequeRowsCopy> copy_cheque_rows(Statement& stmt);
JsonText cheque_rows_json_text(const ChequeRowsCopy& copy);
// Errors as collect_payee_bank_stats.
Result<JsonRows> write_payee_bank_stats_json(Statement& stmt);
// Column 0 of every row as a list of strings; errors as collect_text_column.
Result<JsonRows> write_text_column_json(Statement& stmt);

nlohmann::ordered_json cheque_row_json(const ChequeRow& row);
nlohmann::ordered_json serialize_cheque_rows(const std::vector<ChequeRow>& rows);
nlohmann::ordered_json serialize_payee_bank_stats(const std::vector<PayeeBankStat>& stats);

}  // namespace vesk
