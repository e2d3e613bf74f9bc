/*
 * Wraps SQLite so that failures come back as Result values and prepared statements are returned or
 * finalized by their owner. A Statement from db_prepare is finalized when it goes; one from
 * prepare_cached carries its SQL as a key and hands itself back to the Db's cache instead. It does
 * so through a plain pointer, so the Db must stay in place until its cached statements are gone.
 * The usual round is reset, bind, step, read the columns, reset, and texts must be copied before
 * the last of these. Transaction rolls back unless commit was called.
 */
#include "db/db.h"

#include <sqlite3.h>

#include <string>

#include "common/json_read.h"
#include "common/text.h"

namespace vesk {

namespace {

const char* storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "integer";
    case SQLITE_FLOAT:
      return "real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "blob";
    default:
      return "null";
  }
}

Error type_error(int col, int found, const char* expected) {
  return make_error("column " + std::to_string(col) + " has type " + storage_class_name(found) + ", expected " +
                    expected);
}

// Blank or comment-only SQL compiles without error but yields no statement, so that case gets an
// error of its own. Callers can thus rely on a non-null pointer.
Result<sqlite3_stmt*> prepare_raw(Db& db, std::string_view sql) {
  sqlite3_stmt* out = nullptr;
  const int rc = sqlite3_prepare_v2(db.raw(), sql.data(), static_cast<int>(sql.size()), &out, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(out);
    return make_error(db_error_text(db));
  }
  if (out == nullptr) return make_error("the statement text is empty");
  return out;
}

}  // namespace

// ---- Statement ----

Statement::Statement(Db* db, sqlite3_stmt* stmt, std::string cache_key)
    : db_(db), stmt_(stmt), cache_key_(std::move(cache_key)) {}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      cache_key_(std::move(other.cache_key_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement held so far is given back or finalized first; overwriting the pointer would
    // lose it.
    release();
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
    cache_key_ = std::move(other.cache_key_);
  }
  return *this;
}

Statement::~Statement() { release(); }

void Statement::release() {
  if (stmt_ == nullptr) return;
  // An empty key marks a statement outside the cache. A cached one can't have an empty key, since
  // prepare_raw refuses the empty text. It is reset and its bindings cleared before it goes back,
  // so that it holds no read open and the next taker sees none of the old values.
  if (db_ != nullptr && !cache_key_.empty()) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    db_->give_back(std::move(cache_key_), stmt_);
  } else {
    sqlite3_finalize(stmt_);
  }
  stmt_ = nullptr;
  db_ = nullptr;
}

Result<void> Statement::bind(const SqlParams& params) {
  const int expected = sqlite3_bind_parameter_count(stmt_);
  // SQLite treats a parameter left unbound as NULL, so too short a list would run with wrong
  // values instead of failing. The counts must therefore match exactly.
  if (static_cast<int>(params.size()) != expected) {
    return make_error("wrong number of parameters: got " + std::to_string(params.size()) + ", the statement takes " +
                      std::to_string(expected));
  }
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1: params[0] goes to index 1.
    const int idx = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    const auto& v = params[i].value();
    if (std::holds_alternative<std::nullptr_t>(v)) {
      rc = sqlite3_bind_null(stmt_, idx);
    } else if (const auto* n = std::get_if<int64_t>(&v)) {
      rc = sqlite3_bind_int64(stmt_, idx, *n);
    } else if (const auto* d = std::get_if<double>(&v)) {
      rc = sqlite3_bind_double(stmt_, idx, *d);
    } else {
      const auto& s = std::get<std::string>(v);
      // SQLITE_TRANSIENT makes SQLite copy the text, so `params` may go away before the statement
      // is stepped.
      rc = sqlite3_bind_text64(stmt_, idx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK) return make_error(db_error_text(sqlite3_db_handle(stmt_)));
  }
  return {};
}

// True means a row is ready to read, false that the statement has finished.
Result<bool> Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return make_error(db_error_text(sqlite3_db_handle(stmt_)));
}

// The result of sqlite3_reset is ignored because it only repeats the failure of the last step,
// which step() has already reported.
void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int Statement::parameter_count() const { return sqlite3_bind_parameter_count(stmt_); }
int Statement::column_count() const { return sqlite3_column_count(stmt_); }
bool Statement::column_is_null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
// This and column_double let SQLite convert: NULL reads as 0 and the text "12ab" as 12.
// column_integer and column_real answer an error for both instead.
int64_t Statement::column_int64(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::column_double(int col) const { return sqlite3_column_double(stmt_, col); }

// The readers take the column's value once and read it through the value calls: a column call
// costs several library calls of its own, and a row has eight columns.
Result<std::string> Statement::column_text(int col) const {
  auto text = column_text_view(col);
  if (!text) return make_error(text.error());
  return std::string(text.value());
}

Result<std::optional<std::string>> Statement::column_optional_text(int col) const {
  auto text = column_optional_text_view(col);
  if (!text) return make_error(text.error());
  if (!text.value()) return std::optional<std::string>();
  return std::optional<std::string>(std::string(*text.value()));
}

namespace {

Result<std::string_view> text_of(sqlite3_value* v, int col) {
  // The type is read first, because the text call may convert the value. The byte count is read
  // after the text, so that it measures the UTF-8 form, and it keeps texts with a zero byte inside
  // whole.
  const int type = sqlite3_value_type(v);
  if (type != SQLITE_TEXT) return type_error(col, type, "text");
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v)));
}

}  // namespace

// The view points into SQLite's memory and ends with the next step, reset or finalize of this
// statement; column_text makes a copy that outlives them.
Result<std::string_view> Statement::column_text_view(int col) const {
  return text_of(sqlite3_column_value(stmt_, col), col);
}

Result<std::optional<std::string_view>> Statement::column_optional_text_view(int col) const {
  sqlite3_value* v = sqlite3_column_value(stmt_, col);
  if (sqlite3_value_type(v) == SQLITE_NULL) return std::optional<std::string_view>();
  auto text = text_of(v, col);
  if (!text) return make_error(text.error());
  return std::optional<std::string_view>(text.value());
}

Result<int64_t> Statement::column_integer(int col) const {
  sqlite3_value* v = sqlite3_column_value(stmt_, col);
  const int type = sqlite3_value_type(v);
  if (type != SQLITE_INTEGER) return type_error(col, type, "integer");
  return static_cast<int64_t>(sqlite3_value_int64(v));
}

Result<double> Statement::column_real(int col) const {
  sqlite3_value* v = sqlite3_column_value(stmt_, col);
  const int type = sqlite3_value_type(v);
  // Whole numbers may be stored as integers, so a stored 5 is accepted and read as 5.0.
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return type_error(col, type, "real");
  return sqlite3_value_double(v);
}

// Reads columns 0 to n-1 in one pass, with the same type rules as the single readers but only a
// bool for the outcome. On false, the entries before the mismatch are already filled in. Texts are
// views that last until the statement moves on.
bool Statement::read_row(const Kind* kinds, size_t n, Value* out) const {
  for (size_t i = 0; i < n; ++i) {
    sqlite3_value* v = sqlite3_column_value(stmt_, static_cast<int>(i));
    const int type = sqlite3_value_type(v);
    switch (kinds[i]) {
      case Kind::Integer:
        if (type != SQLITE_INTEGER) return false;
        out[i].integer = sqlite3_value_int64(v);
        break;
      case Kind::Real:
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
        out[i].real = sqlite3_value_double(v);
        break;
      case Kind::OptionalText:
        if (type == SQLITE_NULL) {
          out[i].text = {};
          break;
        }
        // A value that isn't NULL must pass the same check as a plain text.
        [[fallthrough]];
      case Kind::Text:
        if (type != SQLITE_TEXT) return false;
        out[i].text = std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                       static_cast<size_t>(sqlite3_value_bytes(v)));
        break;
    }
  }
  return true;
}

// ---- Db ----

Db::Db(sqlite3* handle) : handle_(handle) {}

Db::Db(Db&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)), cache_(std::move(other.cache_)) {
  // Emptied explicitly, so that the moved-from Db's destructor can't finalize statements that now
  // belong to this one.
  other.cache_.clear();
}

Db::~Db() {
  // The cached statements go first: sqlite3_close_v2 keeps the connection open behind the scenes
  // while any statement of it remains.
  clear_statement_cache();
  if (handle_ != nullptr) sqlite3_close_v2(handle_);
}

void Db::clear_statement_cache() {
  for (auto& [key, stmt] : cache_) sqlite3_finalize(stmt);
  cache_.clear();
}

Result<Statement> Db::prepare_cached(std::string_view sql) {
  // Trimmed, so that the same SQL with different blank space around it shares one entry.
  std::string key(trim_unicode(sql));
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->first == key) {
      sqlite3_stmt* stmt = it->second;
      // A statement leaves the cache while in use, so two holders never step the same one. A
      // second request for the text meanwhile compiles its own.
      cache_.erase(it);
      return Statement(this, stmt, std::move(key));
    }
  }
  auto prepared = prepare_raw(*this, key);
  if (!prepared) return make_error(prepared.error());
  return Statement(this, prepared.value(), std::move(key));
}

void Db::give_back(std::string key, sqlite3_stmt* stmt) {
  // One slot per text: when two takers of the same text hand theirs back, the later one stays.
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->first == key) {
      sqlite3_finalize(it->second);
      cache_.erase(it);
      break;
    }
  }
  // The front is the most recently returned; past the capacity, the one unused for longest is
  // finalized.
  cache_.emplace_front(std::move(key), stmt);
  while (cache_.size() > kStatementCacheCapacity) {
    sqlite3_finalize(cache_.back().second);
    cache_.pop_back();
  }
}

int64_t Db::changes() const { return sqlite3_changes64(handle_); }
int64_t Db::last_insert_rowid() const { return sqlite3_last_insert_rowid(handle_); }

// ---- helpers ----

std::string db_error_text(sqlite3* handle) {
  // SQLite leaves no handle when it can't allocate the connection, so there is nothing to ask for
  // a message.
  if (handle == nullptr) return "out of memory";
  return sqlite3_errmsg(handle);
}

std::string db_error_text(const Db& db) { return db_error_text(db.raw()); }

Result<Statement> db_prepare(Db& db, std::string_view sql) {
  auto prepared = prepare_raw(db, sql);
  if (!prepared) return make_error(prepared.error());
  // The empty key keeps this statement out of the cache.
  return Statement(&db, prepared.value(), std::string());
}

Result<int64_t> execute_prepared(Db& db, Statement& stmt, const SqlParams& params) {
  // Reset first, because SQLite refuses to bind to a statement that is in the middle of a run.
  stmt.reset();
  if (auto bound = stmt.bind(params); !bound) return make_error(bound.error());
  auto stepped = stmt.step();
  if (!stepped) {
    stmt.reset();
    return make_error(stepped.error());
  }
  const bool row = stepped.value();
  stmt.reset();
  if (row) return make_error("the statement returned rows; run it as a query");
  return db.changes();
}

Result<int64_t> db_execute(Db& db, std::string_view sql, const SqlParams& params) {
  auto stmt = db_prepare(db, sql);
  if (!stmt) return make_error(stmt.error());
  return execute_prepared(db, stmt.value(), params);
}

Result<int64_t> db_execute_no_params(Db& db, std::string_view sql) { return db_execute(db, sql, {}); }

Result<void> db_execute_batch(Db& db, const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db.raw(), sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    // The message is SQLite's allocation: it is copied before it is freed, and freeing null does
    // nothing.
    std::string text = message != nullptr ? message : db_error_text(db);
    sqlite3_free(message);
    return make_error(std::move(text));
  }
  return {};
}

Result<std::optional<std::string>> query_optional_text(Db&, Statement& stmt, const SqlParams& params) {
  stmt.reset();
  if (auto bound = stmt.bind(params); !bound) return make_error(bound.error());
  auto stepped = stmt.step();
  if (!stepped) {
    stmt.reset();
    return make_error(stepped.error());
  }
  if (!stepped.value()) {
    stmt.reset();
    return std::optional<std::string>();
  }
  // Copied out before the reset, which ends the column's memory. A NULL in the first column is an
  // error here, not an empty result; rows after the first are ignored.
  auto text = stmt.column_text(0);
  stmt.reset();
  if (!text) return make_error(text.error());
  return std::optional<std::string>(std::move(text).value());
}

// Steps on from the statement's present state, so the caller binds beforehand. A failure midway
// drops the texts gathered so far.
Result<std::vector<std::string>> collect_text_column(Statement& stmt) {
  std::vector<std::string> out;
  for (;;) {
    auto stepped = stmt.step();
    if (!stepped) return make_error(stepped.error());
    if (!stepped.value()) return out;
    auto text = stmt.column_text(0);
    if (!text) return make_error(text.error());
    out.push_back(std::move(text).value());
  }
}

Result<Transaction> Transaction::begin_deferred(Db& db) {
  if (auto r = db_execute_batch(db, "BEGIN DEFERRED"); !r) return make_error(r.error());
  return Transaction(&db);
}

Transaction::~Transaction() {
  if (db_ != nullptr) (void)db_execute_batch(*db_, "ROLLBACK");
}

Result<void> Transaction::commit() {
  // Cleared before the COMMIT runs, so that the destructor won't roll back again and a second
  // commit gets an error.
  Db* db = std::exchange(db_, nullptr);
  if (db == nullptr) return make_error("the transaction has already ended");
  // A COMMIT that fails, for instance because the database is busy, can leave the transaction
  // open; the rollback ends it so that the connection can begin another.
  if (auto r = db_execute_batch(*db, "COMMIT"); !r) {
    (void)db_execute_batch(*db, "ROLLBACK");
    return r;
  }
  return {};
}

// A failed query and a missing row look the same to the caller.
std::optional<std::string> row_text_or_none(Result<std::optional<std::string>> result) {
  if (!result) return std::nullopt;
  return std::move(result).value();
}

int64_t count_or_zero(const Result<int64_t>& result) { return result ? result.value() : 0; }

std::optional<nlohmann::json> json_or_none(std::string_view text) {
  return parse_json_bounded<nlohmann::json>(text);
}

}  // namespace vesk
