#include <utility>

#include "commands/invoke.h"
#include "config/version.h"

namespace vesk {

namespace {
MainPoster g_poster;
}

void set_main_poster(MainPoster poster) { g_poster = std::move(poster); }

// Minimal table until the full dispatcher lands.
bool invoke_handler(const std::string& command, const Json&, Reply reply) {
  if (command == "get_app_version") {
    reply(CommandResult(Json(kVersion)));
    return true;
  }
  return false;
}

}  // namespace vesk
