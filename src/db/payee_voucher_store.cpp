/*
 * Writes and reads the payee and voucher tables through cached statements. JSON object names
 * become integer cheque ids on the way in and decimal text again on the way out. No function here
 * opens a transaction, so rows written before a failure stay unless the caller rolls them back.
 */
#include "db/payee_voucher_store.h"

#include <charconv>
#include <map>
#include <optional>

#include "common/json_read.h"
#include "common/text.h"

namespace vesk {

namespace {

// `sql` must take exactly one parameter, the trimmed name. The same statement is executed once per
// name, and an empty list writes nothing.
Result<void> add_names(Db& db, const char* sql, const std::vector<std::string>& names) {
  auto stmt = db.prepare_cached(sql);
  if (!stmt) return make_error(stmt.error());
  for (const std::string& name : names) {
    auto r = execute_prepared(db, stmt.value(), {trim_unicode(name)});
    if (!r) return make_error(r.error());
  }
  return {};
}

// A signed 64-bit decimal: an optional sign, then digits only.
std::optional<int64_t> parse_cheque_id(std::string_view text) {
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  // Just one sign is removed, so "+-5" still holds a '-' and fails the digit check below.
  if (!digits.empty() && (digits.front() == '+' || negative)) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Keep the minus sign for from_chars so that the smallest value still fits.
  const std::string_view number = negative ? text : digits;
  int64_t value = 0;
  // from_chars accepts a minus but no plus, which is why "+12" is passed as "12".
  // 9223372036854775808 is out of range and gives no id.
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::string compact(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Gives text in every case, so vch_no is never bound as NULL: "A7" stays "A7", 12 becomes "12",
// and a missing or other value becomes "".
std::string voucher_number(const nlohmann::json& voucher) {
  const auto it = voucher.find("vchNo");
  if (it == voucher.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return compact(*it);
  return "";
}

}  // namespace

Result<void> add_saved_payee_row(Db& db, const std::vector<std::string>& names) {
  return add_names(db, "INSERT OR IGNORE INTO saved_payees(name) VALUES (?1)", names);
}

Result<void> add_deleted_payee_row(Db& db, const std::vector<std::string>& names) {
  return add_names(db, "INSERT OR IGNORE INTO deleted_payees(name) VALUES (?1)", names);
}

// Different spellings of one id meet in the same row and the last one written wins: of "+7", "007"
// and "7", visited in that order, "7" stays.
Result<nlohmann::json> upsert_voucher(Db& db, const nlohmann::json& vouchers) {
  auto stmt = db.prepare_cached(
      "INSERT INTO vouchers(cheque_id, vch_no, data) VALUES (?1, ?2, ?3)\n"
      "         ON CONFLICT(cheque_id) DO UPDATE SET vch_no=excluded.vch_no, data=excluded.data");
  if (!stmt) return make_error(stmt.error());
  nlohmann::json left_over = nlohmann::json::object();
  if (!vouchers.is_object()) return left_over;
  for (const auto& [name, voucher] : vouchers.items()) {
    const auto id = parse_cheque_id(trim_unicode(name));
    if (!id || !voucher.is_object()) {
      // The name goes back untrimmed, as it was given, so the caller can keep the member
      // unchanged.
      left_over[name] = voucher;
      continue;
    }
    auto r = execute_prepared(db, stmt.value(), {*id, voucher_number(voucher), compact(voucher)});
    if (!r) return make_error(r.error());
  }
  return left_over;
}

// The decimal text of an int64_t parses back to the same id and `data` is known to be an object,
// so nothing can be left over and the returned members need no look.
Result<void> save_voucher(Db& db, int64_t cheque_id, const nlohmann::json& data) {
  if (!data.is_object()) return make_error("Invalid voucher.");
  nlohmann::json one = nlohmann::json::object();
  one[std::to_string(cheque_id)] = data;
  auto r = upsert_voucher(db, one);
  if (!r) return make_error(r.error());
  return {};
}

Result<nlohmann::ordered_json> read_vouchers(Db& db) {
  auto stmt = db.prepare_cached("SELECT cheque_id, data FROM vouchers");
  if (!stmt) return make_error(stmt.error());
  // Sorted as text, not by number: "10" comes before "9". The ordered type keeps each voucher's
  // members in their stored order.
  std::map<std::string, nlohmann::ordered_json> vouchers;
  while (true) {
    auto row = stmt.value().step();
    if (!row) return make_error(row.error());
    if (!row.value()) break;
    auto id = stmt.value().column_integer(0);
    if (!id) return make_error(id.error());
    auto data = stmt.value().column_text(1);
    if (!data) return make_error(data.error());
    // Only broken JSON skips a row; a failed step, or a column of the wrong storage class, fails
    // the whole read.
    if (auto parsed = parse_json_bounded<nlohmann::ordered_json>(data.value()))
      vouchers[std::to_string(id.value())] = std::move(*parsed);
  }
  // The names are unique and already sorted: append them without the object's own look-up.
  nlohmann::ordered_json answer = nlohmann::ordered_json::object();
  auto& members = answer.get_ref<nlohmann::ordered_json::object_t&>();
  members.reserve(vouchers.size());
  for (auto& [name, voucher] : vouchers) members.emplace_back(name, std::move(voucher));
  return answer;
}

Result<std::vector<std::string>> list_deleted_payees(Db& db) {
  // The query names no collation, so upper and lower case sort as the column's own declaration
  // says.
  auto stmt = db.prepare_cached("SELECT name FROM deleted_payees ORDER BY name");
  if (!stmt) return make_error(stmt.error());
  return collect_text_column(stmt.value());
}

Result<int64_t> purge_orphan_vouchers(Db& db) {
  // With an empty cheques table NOT IN holds for each row, so all vouchers are deleted.
  return db_execute_no_params(db, "DELETE FROM vouchers WHERE cheque_id NOT IN (SELECT id FROM cheques)");
}

}  // namespace vesk
