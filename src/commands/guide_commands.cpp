// Command bodies: the online user guide, fetched signed from the vendor's server into a cache.
#include "commands/bodies.h"
#include "config/trust_anchors.h"
#include "config/version.h"
#include "remote/remote_guide.h"

namespace vesk::bodies {

CommandResult refresh_remote_guide(const CommandArgs& args) {
  // The vesk:: prefix is needed: inside vesk::bodies the plain name would find this body and not
  // the function that does the work.
  auto installed = vesk::refresh_remote_guide(vendor_guide_endpoint, args.integer("minVersion"), args.text("minRelease"));
  if (!installed) return make_error(installed.error());
  // An empty result is not a failure; the page gets null and can tell it from an error text.
  return installed.value() ? Json(*installed.value()) : Json(nullptr);
}

CommandResult load_cached_guide(const CommandArgs&) {
  auto folder = guide_cache_dir();
  if (!folder) return make_error(folder.error());
  auto cached = load_guide_cache(folder.value(), guide_public_key(), kVersion);
  if (!cached) return make_error(cached.error());
  // No usable cache also answers null, so the page must test for it before reading version or
  // body.
  if (!cached.value()) return Json(nullptr);
  Json answer = Json::object();
  answer["version"] = cached.value()->version;
  answer["body"] = std::move(cached.value()->body);
  // Starting from an explicit object makes a guide without pictures answer {} for images; a
  // default Json would give null.
  Json images = Json::object();
  for (auto& [path, svg] : cached.value()->pictures) images[path] = std::move(svg);
  answer["images"] = std::move(images);
  return answer;
}

}  // namespace vesk::bodies
