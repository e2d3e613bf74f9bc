#include "config/app_config.h"
#include "config/trust_anchors.h"

namespace vesk {

// The public half of the key that signs the profile lists and the guide on the vendor's server.
std::string profiles_public_key() { return "b8bb36029c1b1d1e2de3ea400c5c6127431e7be8e59a586e65e97f9ead5804a8"; }
std::string guide_public_key() { return profiles_public_key(); }
std::string profiles_context() { return "VESK-PROFILES-V1"; }
std::string guide_context() { return "VESK-GUIDE-V1"; }
std::string vendor_host() { return "updates.vesk.lk"; }
std::string vendor_tls_ca_pem() { return {}; }

std::string updater_public_key() {
  return "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgOEU5QzRFOTQyOUFDMEQyOApSV1FvRGF3cGxFNmNqbVUwb3NmT2R4VHpNdnl0MUdTd2txbWdqUzBSdDd6S0NpN0JvSmg0NCtybQo=";
}

std::string update_endpoint() { return kUpdateEndpoint; }

}  // namespace vesk
