// Test builds trust throwaway keys whose secret halves live in tests/keys.
#include "config/trust_anchors.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vesk {

// tests/keys/profiles_test.key signs the profile lists and the guide.
std::string profiles_public_key() { return "7dddb3d5cd8ad8fbd4b72744d4ba571e106d27713fe45db1611f05066f626b22"; }
std::string guide_public_key() { return profiles_public_key(); }
std::string profiles_context() { return "VESK-PROFILES-V1"; }
std::string guide_context() { return "VESK-GUIDE-V1"; }
// The local test server (tests/support/https_server.mjs) listens on a port of its own choosing.
std::string vendor_host() {
  const char* port = std::getenv("VESK_TEST_HTTPS_PORT");
  return std::string("127.0.0.1:") + (port && *port ? port : "8443");
}
// Only the test server's throwaway certificate is trusted.
std::string vendor_tls_ca_pem() {
  std::ifstream in(VESK_SOURCE_DIR "/tests/keys/https_test.crt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string updater_public_key() { return "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQTg2MzBCMzg4RDBEMTcxMApSV1FRRncyTk9BdGpxSEloREY0OXhSNVo4eWpsbm9LUVRERDAzd3lFVHIraDBXckZVQURyeDJIUAo="; }

std::string update_endpoint() { return "https://127.0.0.1:8443/latest.json"; }

}  // namespace vesk
