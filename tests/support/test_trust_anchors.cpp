// Test builds trust throwaway keys whose secret halves live in tests/keys.
#include "config/trust_anchors.h"

namespace vesk {

std::string updater_public_key() { return "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQTg2MzBCMzg4RDBEMTcxMApSV1FRRncyTk9BdGpxSEloREY0OXhSNVo4eWpsbm9LUVRERDAzd3lFVHIraDBXckZVQURyeDJIUAo="; }

std::string update_endpoint() { return "https://127.0.0.1:8443/latest.json"; }

}  // namespace vesk
