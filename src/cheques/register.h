#pragma once
// The cheque register and the saved-payee list of the cheque form: the bodies of the register
// commands. Every function that takes the connection expects the caller to hold the
// AppState.db lock for the whole call; the checks that need no database come apart so a
// command can answer them before it locks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cheques/cheque_row.h"
#include "common/result.h"

namespace vesk {

class Db;

// A checked, trimmed cheque ready for the insert; the issue date is kept exactly as sent.
struct NewCheque {
  std::string issue_date;
  std::string payee;
  std::string bank;
  std::string cheque_no;
  double amount = 0;
};

// Trims bank, payee and number; the first failing check is the answer.
Result<NewCheque> check_new_cheque(const std::string& issue_date, const std::string& payee,
                                   const std::string& bank, const std::string& cheque_no, double amount);
// A number already printed for the bank answers "This cheque number (...) has already been
// printed for ...."; the new row's id is not returned.
Result<void> insert_cheque(Db& db, const NewCheque& cheque, const std::string& created_at);

// The lookup's statement for this number: numbers the unique index holds get its condition.
std::string find_cheque_no_sql(std::string_view cheque_no);
Result<std::optional<ChequeRow>> find_cheque_no(Db& db, const std::string& bank,
                                                const std::string& cheque_no);
Result<std::vector<std::string>> get_history_banks(Db& db);
Result<JsonRows> get_history_banks_json(Db& db);
Result<std::int64_t> get_cheque_count(Db& db);
Result<void> update_cheque_status(Db& db, std::int64_t id, bool is_cancelled);
Result<std::vector<std::string>> get_saved_payees(Db& db);
Result<JsonRows> get_saved_payees_json(Db& db);

// The trimmed name, or "Payee name is required.".
Result<std::string> check_payee_name(const std::string& name);
// Takes the (trimmed) name off the deleted list and adds it once, in one transaction.
Result<void> add_saved_payee(Db& db, const std::string& trimmed_name);

// The table text of the range query: "cheques" for closed ranges of real dates shorter than
// 93 days, where the created_at index pays; "cheques NOT INDEXED" (a scan) otherwise.
std::string cheques_range_table(const std::string& lo, const std::string& hi);
// Bounds already passed parse_date_arg. Newest first.
Result<std::vector<ChequeRow>> query_cheques_range(Db& db, const std::optional<std::string>& from,
                                                   const std::optional<std::string>& to);
// Every row (the range with no bounds), kept to be written later.
Result<ChequeRowsCopy> copy_all_cheques(Db& db);
// The same rows as JSON text, written while stepping.
Result<JsonRows> query_cheques_range_json(Db& db, const std::optional<std::string>& from,
                                          const std::optional<std::string>& to);

// Both dates through parse_date_arg; a blank one answers "Dates required".
struct DueRange {
  std::string from;
  std::string to;
};
Result<DueRange> check_due_range(const std::optional<std::string>& from, const std::optional<std::string>& to);
Result<std::vector<ChequeRow>> get_due_cheques(Db& db, const DueRange& range);
Result<JsonRows> get_due_cheques_json(Db& db, const DueRange& range);

Result<std::vector<std::string>> get_history_payees(Db& db);
Result<JsonRows> get_history_payees_json(Db& db);
Result<std::vector<PayeeBankStat>> get_payee_bank_stats(Db& db);
Result<JsonRows> get_payee_bank_stats_json(Db& db);

}  // namespace vesk
