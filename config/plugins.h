#pragma once
#include "config/app_config.h"

namespace vesk {
// Member `plugins`: one entry "updater" with "endpoints", "pubkey", "windows".installMode.
PluginSettings build_plugin_settings();
}
