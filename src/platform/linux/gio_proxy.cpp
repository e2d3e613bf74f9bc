#include "platform/linux/gio_proxy.h"

#include <gio/gio.h>

namespace vesk {

namespace {

class GioProxyResolver : public ProxyResolver {
 public:
  // GProxyResolver is safe to use from any thread; the lookup blocks while it asks.
  std::optional<std::string> proxy_for(const std::string& address) override {
    GError* error = nullptr;
    gchar** proxies = g_proxy_resolver_lookup(g_proxy_resolver_get_default(), address.c_str(), nullptr, &error);
    if (error) g_error_free(error);
    if (!proxies) return std::nullopt;
    std::optional<std::string> out;
    if (proxies[0] && std::string(proxies[0]) != "direct://") {
      out = proxies[0];
      // GIO's "socks://" means any SOCKS version; libcurl wants one named.
      if (out->rfind("socks://", 0) == 0) out = "socks5://" + out->substr(8);
    }
    g_strfreev(proxies);
    return out;
  }
};

}  // namespace

std::shared_ptr<ProxyResolver> make_gio_proxy_resolver() { return std::make_shared<GioProxyResolver>(); }

}  // namespace vesk
