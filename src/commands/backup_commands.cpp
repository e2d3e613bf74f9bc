// Command bodies: backup folder and restore. Both restores hold the db lock for their whole body.
#include "backup/backup_dir.h"
#include "backup/restore.h"
#include "commands/bodies.h"
#include "commands/command_support.h"
#include "common/local_time.h"
#include "remote/remote_profiles.h"

namespace vesk::bodies {

// The vesk:: prefix is needed in these bodies: a bare name would find the command body itself, not
// the function that does the work.
CommandResult ensure_backup_dir(const CommandArgs&) {
  auto folder = vesk::ensure_backup_dir();
  if (!folder) return make_error(folder.error());
  return Json(folder.value());
}

CommandResult restore_cheques(const CommandArgs& args) {
  return with_db([&](Db& db) -> CommandResult {
    auto data_dir = app_data_dir();
    if (!data_dir) return make_error(data_dir.error());
    // The time stamp is taken once, inside the lock, and handed to the restore as text.
    auto summary = vesk::restore_cheques(db, args.json("records"), data_dir.value(), local_time_text(kFileStampFormat));
    if (!summary) return make_error(summary.error());
    Json j;
    j["inserted"] = summary.value().inserted;
    j["updated"] = summary.value().updated;
    j["skippedDuplicates"] = summary.value().skipped_duplicates;
    j["skippedInvalid"] = summary.value().skipped_invalid;
    return j;
  });
}

CommandResult restore_payees_vouchers(const CommandArgs& args) {
  std::optional<nlohmann::json> vouchers;
  // Missing or null vouchers leave the optional empty, which the restore receives as such,
  // distinct from an empty object. The conversion copies the whole object, so it is done before
  // the lock is taken.
  if (const auto& given = args.opt_object("vouchers")) vouchers = nlohmann::json(*given);
  return with_db([&](Db& db) {
    return null_answer(vesk::restore_payees_vouchers(db, args.opt_text_list("savedPayees"),
                                                     args.opt_text_list("deletedPayees"), vouchers));
  });
}

}  // namespace vesk::bodies
