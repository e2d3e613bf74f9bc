/*
 * Pins the values compiled into the application: the content security policies, the window, icon
 * and updater settings, and the version. The policies are compared as whole strings, so a change
 * in order or spacing fails as well. The version tests cover both strict parsing and ordering by
 * precedence.
 */
#include <gtest/gtest.h>

#include "config/app_config.h"

namespace vesk {
namespace {

TEST(SecurityPolicy, ProductionHasElevenDirectivesInOrder) {
  EXPECT_EQ(production_csp(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob:; font-src 'self' data:; "
            "connect-src 'self' ipc: http://ipc.localhost; frame-src 'self' blob:; "
            "object-src 'self' blob:; base-uri 'self'; form-action 'none'; frame-ancestors 'none'");
}

TEST(SecurityPolicy, DevelopmentDiffersOnlyInScriptAndConnect) {
  std::string expected = production_csp();
  // An ASSERT macro returns from the enclosing function, so this lambda must return void, and a
  // missing directive ends only the lambda. The test still fails.
  auto replace = [&](const std::string& from, const std::string& to) {
    auto at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("script-src 'self';", "script-src 'self' 'unsafe-inline';");
  replace("http://ipc.localhost;", "http://ipc.localhost ws://localhost:1420;");
  EXPECT_EQ(development_csp(), expected);
}

TEST(AppContext, HoldsTheCompiledInValues) {
  AppContext ctx = build_app_context_on_thread(nullptr);
  const auto& c = ctx.config;
  EXPECT_EQ(c.version, "2.1.0");
  EXPECT_EQ(c.product_name.size(), 32u);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(c.product_name.rfind("Vesk ", 0), 0u);
  EXPECT_EQ(c.identifier.size(), 16u);
  // Fatal on purpose, because windows[0] is read next.
  ASSERT_EQ(c.windows.size(), 1u);
  const auto& w = c.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, c.product_name);
  EXPECT_DOUBLE_EQ(w.width, 1280.0);
  EXPECT_DOUBLE_EQ(w.height, 720.0);
  EXPECT_TRUE(w.maximized);
  EXPECT_FALSE(w.decorations);
  EXPECT_TRUE(w.create);
  EXPECT_EQ(c.security.kept_directives, std::vector<std::string>{"style-src"});
  EXPECT_EQ(c.dev_url.scheme, "http");
  EXPECT_EQ(c.dev_url.port, 1420);
  EXPECT_EQ(c.dev_url.path, "/");
  EXPECT_EQ(c.frontend_dist, "../dist");
  EXPECT_EQ(c.icons.size(), 5u);
  EXPECT_EQ(ctx.identity.version, (SemVer{2, 1, 0, "", ""}));
  EXPECT_EQ(ctx.identity.short_name, "Vesk");
  EXPECT_EQ(ctx.identity.name, c.product_name);
  ASSERT_TRUE(ctx.default_window_icon);
  EXPECT_EQ(ctx.default_window_icon->width_px, 32u);
  // At four bytes a pixel, 4096 bytes are 1024 pixels, which makes a 32 pixel wide icon 32 pixels
  // high.
  EXPECT_EQ(ctx.default_window_icon->rgba.size(), 4096u);

  const auto& updater = c.plugins.at("updater");
  ASSERT_EQ(updater.at("endpoints").size(), 1u);
  EXPECT_EQ(updater.at("pubkey").get<std::string>().size(), 152u);
  EXPECT_EQ(updater.at("windows").at("installMode"), "passive");
  EXPECT_EQ(updater.begin().key(), "endpoints");
}

TEST(AppContext, IconFilesExist) {
  AppContext ctx = generate_app_context(nullptr);
  for (const auto& icon : ctx.config.icons) {
    // Icon paths are relative to the config directory of the source tree, so the test needs that
    // tree at run time.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VESK_SOURCE_DIR) / "config" / icon)) << icon;
  }
}

TEST(SemVer, ParsesAndOrders) {
  // The refused rows have a missing part, a leading zero, an empty pre-release, a "v" prefix and a
  // trailing blank.
  struct Row {
    const char* text;
    bool ok;
  } rows[] = {{"2.1.0", true}, {"10.0.1-beta.2+b5", true}, {"2.1", false}, {"02.1.0", false},
              {"2.1.0-", false}, {"v2.1.0", false}, {"2.1.0 ", false}};
  for (const auto& r : rows) EXPECT_EQ(parse_semver(r.text).has_value(), r.ok) << r.text;
  // Dereferences without a check, so pass only text that parses.
  auto v = [](const char* t) { return *parse_semver(t); };
  EXPECT_LT(compare_semver(v("2.1.0"), v("2.1.1")), 0);
  // Parts compare as numbers: as text, "10" would sort before "2" and numeric pre-release parts
  // would go wrong in the same way.
  EXPECT_LT(compare_semver(v("2.1.0"), v("2.10.0")), 0);
  // A pre-release comes before its release, and of two that share a beginning the shorter comes
  // first.
  EXPECT_LT(compare_semver(v("2.2.0-rc.1"), v("2.2.0")), 0);
  EXPECT_LT(compare_semver(v("2.2.0-alpha"), v("2.2.0-alpha.1")), 0);
  EXPECT_LT(compare_semver(v("2.2.0-2"), v("2.2.0-10")), 0);
  // Build metadata has no say in the order.
  EXPECT_EQ(compare_semver(v("2.2.0+a"), v("2.2.0+b")), 0);
}

}  // namespace
}  // namespace vesk
