// Commands that belong to no feature: the page's automation hooks, the version, settings and
// the error log.
#include "commands/bodies.h"
#include "commands/command_support.h"
#include "config/version.h"
#include "db/error_log.h"
#include "db/settings_store.h"

namespace vesk::bodies {

namespace {

// Shared by reading and saving so that both refuse such a key with the same text. The result is an
// Error, which converts to a failed CommandResult.
Error stored_in_own_table(const std::string& key) {
  return make_error(key + " is stored in its own table (" + std::string(kVersion) + ").");
}

}  // namespace

// The name is not used, yet it is still read beforehand, so a call without it gets an argument
// error instead of false.
CommandResult perf_mark(const CommandArgs&) { return Json(false); }

// Serves both dev_ui_lang and dev_ui_open; null is the answer to either.
CommandResult dev_ui(const CommandArgs&) { return Json(nullptr); }

CommandResult get_app_version(const CommandArgs&) { return Json(kVersion); }

// The key is checked before the database lock is taken, so a refused key never waits for the lock.
CommandResult save_app_setting(const CommandArgs& args) {
  const std::string& key = args.text("key");
  const std::string& value = args.text("value");
  auto state = obtain_app_state();
  if (!state) return make_error(state.error());
  // Tested before the allow-list so that a table-backed key gets its own explanation and not
  // ERR_SETTING_NOT_ALLOWED.
  if (is_table_backed_key(key)) return stored_in_own_table(key);
  if (!is_allowed_setting_key(key)) return make_error("ERR_SETTING_NOT_ALLOWED");
  auto db = state.value()->lock_db();
  if (!db) return make_error(db.error());
  // One statement covers both cases: a new key is inserted, an existing one has its value
  // replaced. ?2 appears twice but is bound once.
  auto written =
      db_execute(*db.value(), "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=?2",
                 {key, value});
  if (!written) return make_error(written.error());
  return Json(nullptr);
}

CommandResult get_app_setting(const CommandArgs& args) {
  const std::string& key = args.text("key");
  const std::string& default_val = args.text("defaultVal");
  auto state = obtain_app_state();
  if (!state) return make_error(state.error());
  if (is_table_backed_key(key)) return stored_in_own_table(key);
  // Unlike saving, reading a key outside the allow-list is no error: the caller gets its default
  // back and cannot tell this from a setting that was never stored.
  if (!is_allowed_setting_key(key)) return Json(default_val);
  auto db = state.value()->lock_db();
  if (!db) return make_error(db.error());
  auto stmt = db_prepare(*db.value(), "SELECT value FROM settings WHERE key=?1");
  if (!stmt) return make_error(stmt.error());
  auto value = query_optional_text(*db.value(), stmt.value(), {key});
  if (!value) return make_error(value.error());
  // Only an empty optional falls back to the default. A result that holds an empty text is
  // returned as that empty text.
  return Json(value.value() ? *value.value() : default_val);
}

// A null answer tells the page that the state and the lock were obtained and the message was
// handed to the log.
CommandResult log_system_error(const CommandArgs& args) {
  const std::string& message = args.text("message");
  auto state = obtain_app_state();
  if (!state) return make_error(state.error());
  auto db = state.value()->lock_db();
  if (!db) return make_error(db.error());
  log_startup_message(*db.value(), message);
  return Json(nullptr);
}

}  // namespace vesk::bodies
