#include "config/app_config.h"
#include "config/trust_anchors.h"

namespace vesk {

std::string updater_public_key() {
  return "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgOEU5QzRFOTQyOUFDMEQyOApSV1FvRGF3cGxFNmNqbVUwb3NmT2R4VHpNdnl0MUdTd2txbWdqUzBSdDd6S0NpN0JvSmg0NCtybQo=";
}

std::string update_endpoint() { return kUpdateEndpoint; }

}  // namespace vesk
