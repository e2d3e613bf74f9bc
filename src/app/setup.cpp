#include "app/setup.h"

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "app/app_state.h"
#include "app/startup_identity.h"
#include "app/startup_pin_state.h"
#include "backup/backup_dir.h"
#include "common/local_time.h"
#include "common/replace_file.h"
#include "config/version.h"
#include "db/bank_rename.h"
#include "db/error_log.h"
#include "db/migrations.h"
#include "db/open_database.h"
#include "db/pre_update_copy.h"
#include "db/schema.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

// Bank names, legacy payees and vouchers, and the record of this run, in that order. They scan the
// whole register, so they run off the main thread while the page loads; the state's gate stays
// closed until they are done, so no command reads or writes the database before them.
void finish_migrations(Db& db, const std::optional<std::string>& pending_copy_message) {
  if (auto banks = migrate_bank_names(db); !banks) {
    log_startup_message(db, "bank rename failed: " + banks.error());
  } else if (banks.value().kept > 0) {
    log_startup_message(db, "bank rename: " + std::to_string(banks.value().kept) +
                                " cheque(s) kept the old name (number already used)");
  }

  if (auto moved = migrate_legacy_payees_vouchers(db); !moved) {
    log_startup_message(db, "payee/voucher migration failed: " + moved.error());
  } else if (!moved.value().empty()) {
    log_startup_message(db, "payee/voucher migration kept unreadable data: " + kept_keys_text(moved.value()));
  }

  if (pending_copy_message) log_startup_message(db, *pending_copy_message);
  (void)db_execute(
      db, "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      {"last_run_version", kVersion});
}

void run_deferred_migrations(AppState& state, const std::optional<std::string>& pending_copy_message) {
  try {
    // Nothing else holds the lock yet: commands wait at the gate.
    if (auto db = state.db.lock(kDatabaseUnavailable); db) finish_migrations(*db.value(), pending_copy_message);
  } catch (...) {
    // A failed migration must not keep the gate closed; the next start runs it again.
  }
  state.migrations.open();
}

}  // namespace

Result<void> setup(SetupHost& host, const AppContext& ctx) {
  host.enable_autostart();

  const auto roaming = host.roaming_app_data_dir();
  if (!roaming) return make_error("app data directory");
  const fs::path data_dir = *roaming / ctx.config.identifier;
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec || !fs::is_directory(data_dir)) return make_error("create app data");
  const fs::path db_path = data_dir / "vesk.sqlite";
  const std::string stamp = local_time_text(kFileStampFormat);

  // Writes cut off by a kill left temporary files (and half copies with their journals); nothing
  // writes into these folders before this point.
  remove_copy_leftovers(data_dir);
  if (const auto documents = host.documents_dir()) remove_write_leftovers(backup_folder_in(*documents));

  const std::optional<std::string> pending_copy_message = make_pre_update_copy(db_path, stamp);

  auto opened = open_database(db_path);
  if (!opened) return make_error(opened.error());
  Db db = std::move(opened.value());
  if (auto schema = create_schema(db); !schema) return schema;

  if (auto pin = migrate_legacy_pin(db); !pin) {
    // Not in the error log: the message may concern the PIN keys themselves.
    std::fprintf(stderr, "Master PIN migration failed: %s\n", pin.error().c_str());
  }

  // The lock-out keys are none of the later migrations' business, so they are read first.
  std::string installation_id = installation_identifier(data_dir, system_identity_sources());
  const PinState pin = load_pin_state(db);

  // One state for the life of the process: a second setup must not swap the connection under commands.
  if (find_app_state()) return make_error("the application state is already registered");
  auto state = std::make_shared<AppState>(std::move(db), pin, std::move(installation_id));
  state->migrations.close();
  register_app_state(state);
  host.run_in_background([state, pending_copy_message] { run_deferred_migrations(*state, pending_copy_message); });

  if (!ctx.default_window_icon) return make_error("the configuration has no default window icon");
  return host.build_tray(ctx);
}

}  // namespace vesk
