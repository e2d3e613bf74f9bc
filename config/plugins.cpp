/*
 * Builds the plugin settings as one JSON object whose "updater" entry joins the manifest address
 * and public key with a passive install mode.
 */
#include "config/plugins.h"

#include "config/app_config.h"
#include "config/trust_anchors.h"

namespace vesk {

PluginSettings build_plugin_settings() {
  nlohmann::ordered_json updater;
  updater["endpoints"] = nlohmann::ordered_json::array({update_endpoint()});
  updater["pubkey"] = updater_public_key();
  updater["windows"] = {{"installMode", "passive"}};
  PluginSettings plugins = nlohmann::ordered_json::object();
  plugins["updater"] = std::move(updater);
  return plugins;
}

}  // namespace vesk
