#include "platform/system_proxy.h"

#include "common/shared_slot.h"

namespace vesk {

namespace {
SharedSlot<ProxyResolver> g_resolver;
}  // namespace

void set_proxy_resolver(std::shared_ptr<ProxyResolver> resolver) { g_resolver.set(std::move(resolver)); }

bool proxy_set_in_environment(EnvReader env) {
  // NO_PROXY names no proxy, only exceptions: alone it leaves the choice to the desktop's
  // settings, and libcurl still applies it to whichever proxy those give.
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
    if (auto v = env(name); v && !v->empty()) return true;
  }
  return false;
}

std::optional<std::string> system_proxy_for(const std::string& address, EnvReader env) {
  if (proxy_set_in_environment(env)) return std::nullopt;
  auto resolver = g_resolver.get();
  return resolver ? resolver->proxy_for(address) : std::nullopt;
}

}  // namespace vesk
