// Command bodies: signed remote profiles. The back end downloads and verifies; the page parses
// and stores the lists.
#include "commands/bodies.h"
#include "remote/remote_profiles.h"

namespace vesk::bodies {

CommandResult fetch_remote_profiles(const CommandArgs& args) {
  auto file = vesk::fetch_remote_profiles(args.text("kind"));
  if (!file) return make_error(file.error());
  Json answer = Json::object();
  answer["body"] = std::move(file.value().body);
  answer["sig"] = std::move(file.value().sig);
  return answer;
}

CommandResult verify_remote_profiles(const CommandArgs& args) {
  return Json(vesk::verify_remote_profiles(args.text("kind"), args.text("body"), args.text("sig")));
}

}  // namespace vesk::bodies
