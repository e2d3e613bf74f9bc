// Command bodies: the diagnostics report.
#include "commands/bodies.h"
#include "commands/command_support.h"
#include "common/local_time.h"
#include "diagnostics/diagnostics.h"

namespace vesk::bodies {

CommandResult diagnostics_report(const CommandArgs& args) {
  // The system facts come first: listing printers can be slow and needs no lock.
  SystemFacts facts = gather_system_facts();
  return with_db([&](Db& db) -> CommandResult {
    const std::string created = local_time_text(kLogTimeFormat);
    return diagnostics_json(collect_diagnostics(db, std::move(facts), args.text("uiLang"), created));
  });
}

}  // namespace vesk::bodies
