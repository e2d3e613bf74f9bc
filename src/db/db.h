#pragma once
// The working SQLite connection and the statement helpers every back-end feature uses.
//
// Nothing here locks: callers hold the AppState.db lock for the whole of their work (the
// connection is opened without SQLite's own mutex). Failures carry SQLite's own message text.
#include <cstdint>
#include <list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vesk {

class Db;
class Statement;
Result<Statement> db_prepare(Db& db, std::string_view sql);

// One positional parameter (?1, ?2, ...).
class SqlParam {
 public:
  SqlParam(std::nullptr_t) : v_(nullptr) {}
  SqlParam(const char* s) : v_(std::string(s)) {}
  SqlParam(std::string s) : v_(std::move(s)) {}
  SqlParam(std::string_view s) : v_(std::string(s)) {}
  SqlParam(int v) : v_(static_cast<int64_t>(v)) {}
  SqlParam(int64_t v) : v_(v) {}
  SqlParam(double v) : v_(v) {}
  SqlParam(bool v) : v_(static_cast<int64_t>(v ? 1 : 0)) {}
  SqlParam(const std::optional<std::string>& s) : v_(nullptr) {
    if (s) v_ = *s;
  }
  const std::variant<std::nullptr_t, int64_t, double, std::string>& value() const { return v_; }

 private:
  std::variant<std::nullptr_t, int64_t, double, std::string> v_;
};

using SqlParams = std::vector<SqlParam>;

// A prepared statement. Finalized when dropped, or handed back to the connection's cache when it
// came from there (it must then be dropped before the connection).
class Statement {
 public:
  Statement() = default;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Binds ?1..?n in order; a count that differs from the statement's is an error.
  Result<void> bind(const SqlParams& params);
  // One step: true when a row is ready, false when done.
  Result<bool> step();
  // Resets to the start and clears the bindings.
  void reset();

  int parameter_count() const;
  int column_count() const;
  bool column_is_null(int col) const;
  int64_t column_int64(int col) const;
  double column_double(int col) const;
  // The column as text; a value of any other storage class (NULL included) is an error.
  Result<std::string> column_text(int col) const;
  // Text, or none for NULL; any other storage class is an error.
  Result<std::optional<std::string>> column_optional_text(int col) const;
  // As column_text and column_optional_text without a copy: valid until the next step or reset.
  Result<std::string_view> column_text_view(int col) const;
  Result<std::optional<std::string_view>> column_optional_text_view(int col) const;
  // The column as an integer; a value of another storage class is an error.
  Result<int64_t> column_integer(int col) const;
  // The column as a real; integers are widened, other storage classes are an error.
  Result<double> column_real(int col) const;

  // A whole row read at once, for lists of many rows: one check instead of a result per column.
  enum class Kind { Integer, Real, Text, OptionalText };  // as column_integer, _real, _text_view, ...
  struct Value {
    int64_t integer = 0;
    double real = 0;
    std::string_view text;  // also empty for NULL
  };
  // Columns 0..n-1 by their kinds into `out`; false when one is not of its kind (its reader above
  // then gives the error).
  bool read_row(const Kind* kinds, size_t n, Value* out) const;

  sqlite3_stmt* raw() const { return stmt_; }

 private:
  friend class Db;
  friend Result<Statement> db_prepare(Db& db, std::string_view sql);
  Statement(Db* db, sqlite3_stmt* stmt, std::string cache_key);
  void release();

  Db* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  std::string cache_key_;  // empty: not cached
};

// Owns an open sqlite3 handle and its cache of prepared statements (least recently used
// first out, 16 at most). Not thread-safe: use it under the AppState.db lock.
class Db {
 public:
  static constexpr size_t kStatementCacheCapacity = 16;

  explicit Db(sqlite3* handle);  // takes ownership; closes it when destroyed
  Db(Db&& other) noexcept;
  Db& operator=(Db&&) = delete;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db();

  // For what the helpers do not cover (online backup, busy time-out, tests).
  sqlite3* raw() const { return handle_; }

  // Takes a statement for `sql` from the cache (keyed by the text trimmed of white space),
  // or prepares it. Dropping the statement hands it back.
  Result<Statement> prepare_cached(std::string_view sql);
  // The number of statements waiting in the cache.
  size_t cached_statement_count() const { return cache_.size(); }
  void clear_statement_cache();

  int64_t changes() const;
  int64_t last_insert_rowid() const;

 private:
  friend class Statement;
  void give_back(std::string key, sqlite3_stmt* stmt);

  sqlite3* handle_ = nullptr;
  // Front = most recently handed back.
  std::list<std::pair<std::string, sqlite3_stmt*>> cache_;
};

// SQLite's message for the last failure on the connection.
std::string db_error_text(sqlite3* handle);
std::string db_error_text(const Db& db);

// Prepares afresh (no flags, never cached).
Result<Statement> db_prepare(Db& db, std::string_view sql);
// Prepares afresh, binds, steps once; the number of rows changed. A statement that yields a row
// is an error.
Result<int64_t> db_execute(Db& db, std::string_view sql, const SqlParams& params);
// As db_execute; a statement that takes parameters is an error.
Result<int64_t> db_execute_no_params(Db& db, std::string_view sql);
// Runs several statements separated by ";" (schema batches, BEGIN/COMMIT).
Result<void> db_execute_batch(Db& db, const std::string& sql);
// Steps a prepared statement once more as an execution (used with cached statements).
Result<int64_t> execute_prepared(Db& db, Statement& stmt, const SqlParams& params);

// Column 0 of the first row as text; none when there is no row.
Result<std::optional<std::string>> query_optional_text(Db& db, Statement& stmt, const SqlParams& params);
// Column 0 of every row as text; the first failure (step, or a value that is not text,
// NULL included) fails the whole list.
Result<std::vector<std::string>> collect_text_column(Statement& stmt);

// A deferred transaction that rolls back when dropped without commit().
class Transaction {
 public:
  static Result<Transaction> begin_deferred(Db& db);
  Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();
  Result<void> commit();

 private:
  explicit Transaction(Db* db) : db_(db) {}
  Db* db_;
};

// Converters: fold a failure into "no value" or zero where the caller does not care why.
std::optional<std::string> row_text_or_none(Result<std::optional<std::string>> result);
int64_t count_or_zero(const Result<int64_t>& result);
// None also for a text nested deeper than kMaxJsonDepth (common/json_read.h).
std::optional<nlohmann::json> json_or_none(std::string_view text);

}  // namespace vesk
