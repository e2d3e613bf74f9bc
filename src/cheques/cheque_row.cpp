/*
 * Turns stepped query rows into JSON text, into owned structs, or into a packed copy that becomes
 * JSON later. view_cheque_row checks the columns of a register row and lends out its texts; the
 * direct writer, the packed copy and the struct mapping all go through it. write_row then gives
 * the direct and the packed path the same member order, which cheque_row_json repeats for the
 * struct form. The queries must list their columns in the order read here, because columns are
 * found by position. The first step or column error ends the call, and the rows gathered so far
 * are dropped.
 */
#include "cheques/cheque_row.h"

#include <cstring>
#include <string_view>

#include "common/json_writer.h"
#include "db/db.h"

namespace vesk {

namespace {

Result<bool> read_bool(const Statement& row, int i) {
  auto v = row.column_integer(i);
  if (!v) return make_error(v.error());
  return v.value() != 0;
}

// A row as cheque_row_json lists it, with texts borrowed from a ChequeRow or a stepped statement.
struct ChequeRowView {
  std::int64_t id = 0;
  // Valid only while the owner keeps the texts: for a statement, until its next step or reset.
  std::string_view date, payee, bank, cheque_no;
  double amount = 0;
  bool is_cancelled = false;
  std::string_view created_at;
};

// Reads a register row in place, with the column checks every register answer relies on.
Result<ChequeRowView> view_cheque_row(const Statement& row) {
  using K = Statement::Kind;
  // The column order the query must have: id, date, payee, bank, cheque number, amount, cancelled,
  // created_at. Only the last is read as optional.
  static constexpr K kinds[] = {K::Integer, K::Text, K::Text, K::Text, K::Text, K::Real, K::Integer, K::OptionalText};
  if (Statement::Value v[8]; row.read_row(kinds, 8, v))
    return ChequeRowView{v[0].integer, v[1].text, v[2].text,         v[3].text,
                         v[4].text,    v[5].real, v[6].integer != 0, v[7].text};
  // Column by column, for the error of the first column that is not of its kind.
  ChequeRowView r;
  auto id = row.column_integer(0);
  if (!id) return make_error(id.error());
  r.id = id.value();
  std::string_view* texts[] = {&r.date, &r.payee, &r.bank, &r.cheque_no};
  for (int i = 0; i < 4; ++i) {
    auto t = row.column_text_view(i + 1);
    if (!t) return make_error(t.error());
    *texts[i] = t.value();
  }
  auto amount = row.column_real(5);
  if (!amount) return make_error(amount.error());
  r.amount = amount.value();
  auto cancelled = read_bool(row, 6);
  if (!cancelled) return make_error(cancelled.error());
  r.is_cancelled = cancelled.value();
  auto created = row.column_optional_text_view(7);
  if (!created) return make_error(created.error());
  // ChequeRowView has no null state, so a null created_at goes on as an empty text.
  r.created_at = created.value().value_or(std::string_view());
  return r;
}

void write_row(JsonWriter& w, const ChequeRowView& r) {
  using W = JsonWriter;
  const size_t texts = r.date.size() + r.payee.size() + r.bank.size() + r.cheque_no.size() + r.created_at.size();
  // The put functions below get only a pointer and cannot check for space, so all of it is
  // reserved first. The five strings are covered by one string_room for their summed length and
  // four more for zero length; the two numbers are id and amount. The keys, braces and a "false"
  // take 87 bytes, within the 128.
  char* p = w.room(W::string_room(texts) + 4 * W::string_room(0) + 2 * W::kNumberRoom + 128);
  p = W::put_raw(p, "{\"id\":");
  p = W::put_integer(p, r.id);
  p = W::put_raw(p, ",\"date\":");
  p = W::put_string(p, r.date);
  p = W::put_raw(p, ",\"payee\":");
  p = W::put_string(p, r.payee);
  p = W::put_raw(p, ",\"bank\":");
  p = W::put_string(p, r.bank);
  p = W::put_raw(p, ",\"chequeNo\":");
  p = W::put_string(p, r.cheque_no);
  p = W::put_raw(p, ",\"amount\":");
  p = W::put_real(p, r.amount);
  p = W::put_raw(p, ",\"isCancelled\":");
  p = W::put_boolean(p, r.is_cancelled);
  p = W::put_raw(p, ",\"createdAt\":");
  p = W::put_string(p, r.created_at);
  *p++ = '}';
  w.commit(p);
}

// Steps `stmt` to its end, writing each row with `write(writer, stmt)`; the first failure ends it.
template <class WriteRow>
Result<JsonRows> write_rows(Statement& stmt, WriteRow&& write) {
  JsonRows out;
  JsonWriter w;
  w.raw('[');
  for (;;) {
    auto stepped = stmt.step();
    if (!stepped) return make_error(stepped.error());
    if (!stepped.value()) break;
    // The comma goes before each row but the first, and the count rises in the same step; no rows
    // give "[]" and 0.
    if (out.rows++ > 0) w.raw(',');
    if (auto written = write(w, stmt); !written) return make_error(written.error());
  }
  w.raw(']');
  out.text = w.take();
  return out;
}

}  // namespace

Result<JsonRows> write_cheque_rows_json(Statement& stmt) {
  return write_rows(stmt, [](JsonWriter& w, const Statement& row) -> Result<void> {
    auto r = view_cheque_row(row);
    if (!r) return make_error(r.error());
    write_row(w, r.value());
    return {};
  });
}

namespace {

// A packed row: id, amount, cancelled, the five text sizes, then the texts (date, payee, bank,
// cheque_no, created_at) back to back.
constexpr size_t kPackedHead = sizeof(std::int64_t) + sizeof(double) + 1 + 5 * sizeof(std::uint32_t);

// memcpy is used because the fields are not aligned: the sizes start after 17 bytes, and the texts
// shift the next row by any length. The bytes keep this machine's order, so a packed copy is for
// use within the process.
template <class T>
char* pack(char* p, T value) {
  std::memcpy(p, &value, sizeof value);
  return p + sizeof value;
}

template <class T>
const char* unpack(const char* p, T& value) {
  std::memcpy(&value, p, sizeof value);
  return p + sizeof value;
}

}  // namespace

// Packing copies the borrowed texts, so the result no longer needs the statement and the JSON can
// be built after it is released.
Result<ChequeRowsCopy> copy_cheque_rows(Statement& stmt) {
  ChequeRowsCopy copy;
  for (;;) {
    auto stepped = stmt.step();
    if (!stepped) return make_error(stepped.error());
    if (!stepped.value()) return copy;
    auto view = view_cheque_row(stmt);
    if (!view) return make_error(view.error());
    const ChequeRowView& v = view.value();
    const std::string_view texts[] = {v.date, v.payee, v.bank, v.cheque_no, v.created_at};
    // The head is 37 bytes, so texts of 10, 4, 3, 2 and 20 bytes make a row of 76.
    size_t bytes = kPackedHead;
    for (auto t : texts) bytes += t.size();
    char* p = copy.packed_.room(bytes);
    // cheque_rows_json_text reads these fields back in this very order and with these types; a
    // change here needs the same change there.
    p = pack(p, v.id);
    p = pack(p, v.amount);
    *p++ = v.is_cancelled ? 1 : 0;
    // One value never reaches 4 GB: SQLite's own limit is 1 GB.
    for (auto t : texts) p = pack(p, static_cast<std::uint32_t>(t.size()));
    // The texts go in unescaped, matching the sizes just stored; escaping is left to write_row.
    for (auto t : texts) p = JsonWriter::put_raw(p, t);
    copy.packed_.commit(p);
    ++copy.rows_;
  }
}

// Walks the packed bytes with one pointer. Rows carry no marker or total length, so rows_ alone
// ends the loop and each size must be right for the next row to be found.
JsonText cheque_rows_json_text(const ChequeRowsCopy& copy) {
  JsonWriter w;
  // About the whole text at once: the keys and numbers of a row take under 128 bytes.
  w.room(copy.packed_.size() + copy.rows_ * 128 + 4096);
  w.raw('[');
  const char* p = copy.packed_.view().data();
  for (size_t i = 0; i < copy.rows_; ++i) {
    ChequeRowView r;
    char cancelled = 0;
    std::uint32_t sizes[5];
    p = unpack(p, r.id);
    p = unpack(p, r.amount);
    p = unpack(p, cancelled);
    r.is_cancelled = cancelled != 0;
    for (auto& n : sizes) p = unpack(p, n);
    std::string_view* texts[] = {&r.date, &r.payee, &r.bank, &r.cheque_no, &r.created_at};
    for (int k = 0; k < 5; ++k) {
      *texts[k] = std::string_view(p, sizes[k]);
      p += sizes[k];
    }
    if (i > 0) w.raw(',');
    write_row(w, r);
  }
  w.raw(']');
  return w.take();
}

// All five columns are read before the first byte of the object is written, so a column error
// leaves no half-written object. Member order is that of serialize_payee_bank_stats.
Result<JsonRows> write_payee_bank_stats_json(Statement& stmt) {
  return write_rows(stmt, [](JsonWriter& w, const Statement& row) -> Result<void> {
    auto key = row.column_text_view(0);
    if (!key) return make_error(key.error());
    auto bank = row.column_text_view(1);
    if (!bank) return make_error(bank.error());
    auto cancelled = read_bool(row, 2);
    if (!cancelled) return make_error(cancelled.error());
    auto count = row.column_integer(3);
    if (!count) return make_error(count.error());
    auto amount = row.column_real(4);
    if (!amount) return make_error(amount.error());
    w.raw("{\"payeeKey\":");
    w.string(key.value());
    w.raw(",\"bank\":");
    w.string(bank.value());
    w.raw(",\"isCancelled\":");
    w.boolean(cancelled.value());
    w.raw(",\"count\":");
    w.integer(count.value());
    w.raw(",\"amount\":");
    w.real(amount.value());
    w.raw('}');
    return {};
  });
}

Result<JsonRows> write_text_column_json(Statement& stmt) {
  return write_rows(stmt, [](JsonWriter& w, const Statement& row) -> Result<void> {
    auto text = row.column_text_view(0);
    if (!text) return make_error(text.error());
    w.string(text.value());
    return {};
  });
}

// Copies the texts, so the result outlives the statement's next step.
Result<ChequeRow> map_cheque_row(const Statement& row) {
  auto view = view_cheque_row(row);
  if (!view) return make_error(view.error());
  const ChequeRowView& v = view.value();
  return ChequeRow{
      v.id,     std::string(v.date), std::string(v.payee),     std::string(v.bank), std::string(v.cheque_no),
      v.amount, v.is_cancelled,      std::string(v.created_at)};
}

Result<std::vector<ChequeRow>> collect_cheque_rows(Statement& stmt) {
  std::vector<ChequeRow> rows;
  for (;;) {
    auto stepped = stmt.step();
    if (!stepped) return make_error(stepped.error());
    if (!stepped.value()) return rows;
    auto row = map_cheque_row(stmt);
    if (!row) return make_error(row.error());
    rows.push_back(std::move(row).value());
  }
}

Result<std::vector<PayeeBankStat>> collect_payee_bank_stats(Statement& stmt) {
  std::vector<PayeeBankStat> out;
  for (;;) {
    auto stepped = stmt.step();
    if (!stepped) return make_error(stepped.error());
    if (!stepped.value()) return out;
    auto key = stmt.column_text(0);
    if (!key) return make_error(key.error());
    auto bank = stmt.column_text(1);
    if (!bank) return make_error(bank.error());
    auto cancelled = read_bool(stmt, 2);
    if (!cancelled) return make_error(cancelled.error());
    auto count = stmt.column_integer(3);
    if (!count) return make_error(count.error());
    auto amount = stmt.column_real(4);
    if (!amount) return make_error(amount.error());
    out.push_back({std::move(key).value(), std::move(bank).value(), cancelled.value(), count.value(), amount.value()});
  }
}

// ordered_json keeps members in the order of assignment, so these lines fix the order in the text;
// it matches write_row.
nlohmann::ordered_json cheque_row_json(const ChequeRow& row) {
  nlohmann::ordered_json o;
  o["id"] = row.id;
  o["date"] = row.date;
  o["payee"] = row.payee;
  o["bank"] = row.bank;
  o["chequeNo"] = row.cheque_no;
  o["amount"] = row.amount;
  o["isCancelled"] = row.is_cancelled;
  o["createdAt"] = row.created_at;
  return o;
}

nlohmann::ordered_json serialize_cheque_rows(const std::vector<ChequeRow>& rows) {
  // Started as an array, since a default value is null and an empty list would then give null and
  // not [].
  auto arr = nlohmann::ordered_json::array();
  for (const auto& r : rows) arr.push_back(cheque_row_json(r));
  return arr;
}

nlohmann::ordered_json serialize_payee_bank_stats(const std::vector<PayeeBankStat>& stats) {
  auto arr = nlohmann::ordered_json::array();
  for (const auto& s : stats) {
    nlohmann::ordered_json o;
    o["payeeKey"] = s.payee_key;
    o["bank"] = s.bank;
    o["isCancelled"] = s.is_cancelled;
    o["count"] = s.count;
    o["amount"] = s.amount;
    arr.push_back(std::move(o));
  }
  return arr;
}

}  // namespace vesk
