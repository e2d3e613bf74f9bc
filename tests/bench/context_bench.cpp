// Prints the embedded page's size (compressed and whole) and the time to build the context.
// Run: build/tests/context_bench [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "config/app_config.h"

// Sizes up the embedded page in one pass, then times two loops over the same tables. The first
// builds a whole context from a fresh table in each round, the second looks up one page in the
// table made at the start. Both print total time divided by the rounds.
int main(int argc, char** argv) {
  using namespace vesk;
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  EmbeddedAssetTable table(embedded_page_tables());
  std::size_t files = 0, packed = 0, whole = 0;
  table.iterate([&](std::string_view path, std::span<const std::uint8_t> bytes) {
    ++files;
    packed += bytes.size();
    // The callback's span holds the stored bytes, while get gives the whole content; the path
    // comes from this very table, so the result is dereferenced directly.
    whole += table.get(path)->size();
  });
  std::printf("page: %zu files, %zu bytes compressed, %zu bytes whole (%.1f %%)\n", files, packed, whole,
              whole ? 100.0 * packed / whole : 0.0);

  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    AppContext ctx = build_app_context_on_thread(std::make_unique<EmbeddedAssetTable>(embedded_page_tables()));
    if (ctx.config.version.empty()) return 1;
  }
  auto us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  std::printf("context build on its own thread: %.1f us per build (%d rounds)\n", us / rounds, rounds);

  start = std::chrono::steady_clock::now();
  std::size_t decoded = 0;
  // Summing the sizes uses each call's result, and dividing the sum by rounds gives one page's
  // size again.
  for (int i = 0; i < rounds; ++i) decoded += table.get("/index.html")->size();
  us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  std::printf("get(\"/index.html\"): %.2f us per call (%zu bytes)\n", us / rounds, decoded / rounds);
  return 0;
}
