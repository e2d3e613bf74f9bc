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

// The public halves of the support desk's recovery signing keys.
std::vector<RecoveryKeyRecord> recovery_key_records() {
  return {
      {{
       0x01, 0xce, 0xa6, 0xce, 0x62, 0x36, 0xda, 0x17, 0xb4, 0x2c, 0xdd,
       0x6b, 0x64, 0xad, 0x1a, 0x93, 0x3c, 0xc5, 0x14, 0x7f, 0x6c, 0xb4,
       0xd3, 0x8b, 0xe5, 0x2b, 0x9b, 0xb0, 0x38, 0x32, 0xce, 0x40, 0x35}},
      {{
       0x02, 0x40, 0x37, 0x9b, 0x53, 0xc6, 0x5d, 0x39, 0xa9, 0x79, 0x0e,
       0x9f, 0xe8, 0x51, 0xc4, 0x98, 0x08, 0xe8, 0x8c, 0x89, 0xa5, 0x8c,
       0x8a, 0x1a, 0xd4, 0x63, 0x01, 0xf5, 0x51, 0xf9, 0xba, 0x91, 0x90}},
  };
}

std::string recovery_context() { return "VESK-PIN-RECOVERY-V1"; }

}  // namespace vesk
