#pragma once
// The desktop's own proxy settings, asked only when no variable in the environment names a proxy
// (libcurl reads those itself, and NO_PROXY in any case). Any thread may ask.
#include <memory>
#include <optional>
#include <string>

#include "platform/known_folders.h"

namespace vesk {

class ProxyResolver {
 public:
  virtual ~ProxyResolver() = default;
  // The proxy for `address` as "scheme://host:port", or nothing for a direct connection.
  virtual std::optional<std::string> proxy_for(const std::string& address) = 0;
};

// Installed by the desktop at start; tests install a fake. Without one, connections are direct.
void set_proxy_resolver(std::shared_ptr<ProxyResolver> resolver);

// True when a variable names a proxy (https_proxy, http_proxy, all_proxy in either case): then
// the environment decides.
bool proxy_set_in_environment(EnvReader env = process_env);

// The system proxy for `address` when the environment names none; nothing otherwise.
std::optional<std::string> system_proxy_for(const std::string& address, EnvReader env = process_env);

}  // namespace vesk
