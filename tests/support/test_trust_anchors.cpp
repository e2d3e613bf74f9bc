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

// tests/keys/recovery_test_1.key and recovery_test_2.key sign the responses.
std::vector<RecoveryKeyRecord> recovery_key_records() {
  return {
      {{
       0x01, 0x19, 0x57, 0xa1, 0x27, 0x9c, 0xb7, 0xe0, 0xc5, 0xf8, 0xa9,
       0xa6, 0xfc, 0x3f, 0x23, 0x8c, 0x2b, 0xe8, 0x70, 0xcc, 0xe3, 0xf2,
       0x0e, 0x8e, 0x7e, 0xef, 0xc5, 0x47, 0x2f, 0xd2, 0x7f, 0x17, 0xb9}},
      {{
       0x02, 0x50, 0xbb, 0x46, 0x2f, 0x91, 0xe9, 0xbd, 0x41, 0x93, 0x43,
       0xee, 0x77, 0x51, 0x25, 0x6a, 0xdb, 0x0d, 0x31, 0x3a, 0xe5, 0xb4,
       0xed, 0x75, 0xf6, 0xed, 0xc2, 0x9c, 0x1e, 0x83, 0xba, 0x3d, 0x2c}},
  };
}

std::string recovery_context() { return "VESK-PIN-RECOVERY-V1"; }

}  // namespace vesk
