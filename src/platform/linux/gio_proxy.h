#pragma once
// The desktop session's proxy settings through GIO's default proxy resolver.
#include <memory>

#include "platform/system_proxy.h"

namespace vesk {

std::shared_ptr<ProxyResolver> make_gio_proxy_resolver();

}  // namespace vesk
