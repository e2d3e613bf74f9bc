#include "app/run.h"

#include <memory>

#include "config/app_config.h"

namespace vesk {

int run(int, char**) {
  AppContext ctx = build_app_context_on_thread(std::make_unique<EmbeddedAssetTable>(embedded_page_tables()));
  (void)ctx;
  return 0;
}

}  // namespace vesk
