/*
 * Checks how a page request becomes a response. The policy text is put together from the
 * configured policy and the script hashes, the content type follows from the extension, and
 * serve_page combines both with the embedded assets. The served cases share one context built from
 * the real embedded page, so they read it and must not change it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "config/app_config.h"
#include "shell/page_server.h"

namespace vesk {
namespace {

// Gives the first header with exactly this name. A missing header reads as an empty string, which
// is how the script case checks that no policy was sent.
std::string header(const PageResponse& r, const std::string& name) {
  for (const auto& [k, v] : r.headers)
    if (k == name) return v;
  return {};
}

class PageServerTest : public ::testing::Test {
 protected:
  // Built once during static initialisation and shared by the fixture's tests, instead of once per
  // test.
  static inline AppContext ctx = generate_app_context(std::make_unique<EmbeddedAssetTable>(embedded_page_tables()));
};

TEST(PagePolicy, HashesGoIntoScriptSrcOnly) {
  const std::vector<CspSourceHash> hashes = {{CspHashKind::Script, "'sha256-AAA='"}, {CspHashKind::Script, "'sha256-BBB='"}};
  // The hashes follow 'self' in script-src in the order given; the other directives stay as they
  // were, and an empty list leaves the whole text unchanged.
  EXPECT_EQ(page_policy(production_csp(), hashes),
            "default-src 'self'; script-src 'self' 'sha256-AAA=' 'sha256-BBB='; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self' ipc: http://ipc.localhost; "
            "frame-src 'self' blob:; object-src 'self' blob:; base-uri 'self'; form-action 'none'; "
            "frame-ancestors 'none'");
  EXPECT_EQ(page_policy(production_csp(), {}), production_csp());
}

TEST(ContentTypes, ByExtension) {
  EXPECT_EQ(content_type_for("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/index-1a2b.js"), "text/javascript; charset=utf-8");
  // The extension is compared without regard to case; a name without one, as in the last check,
  // gets the generic binary type.
  EXPECT_EQ(content_type_for("/assets/index.CSS"), "text/css; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/inter-latin.woff2"), "font/woff2");
  EXPECT_EQ(content_type_for("/logo.svg"), "image/svg+xml");
  EXPECT_EQ(content_type_for("/LICENSE"), "application/octet-stream");
}

TEST_F(PageServerTest, TheEntryPageCarriesThePolicyAndItsType) {
  // Unlike the table's own exact lookup, serve_page maps "/" and the empty path to the entry page
  // and ignores a query.
  for (const char* path : {"/index.html", "/", "/index.html?lang=si", ""}) {
    PageResponse r = serve_page(ctx, path);
    ASSERT_EQ(r.status, 200) << path;
    EXPECT_EQ(header(r, "Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(header(r, "Content-Security-Policy"), page_policy(ctx.config.security.csp, ctx.assets->csp_hashes("/index.html")));
    EXPECT_NE(std::string(r.body.begin(), r.body.end()).find("<div id=\"root\">"), std::string::npos);
  }
}

TEST_F(PageServerTest, ScriptsAreServedWithoutAPolicyAndMissingFilesAreNotFound) {
  std::string script;
  // Keeps the last script found, since built file names can change. The length check stops the
  // subtraction from wrapping on short paths.
  for (const auto& e : ctx.assets->entries())
    if (e.path.size() > 3 && e.path.substr(e.path.size() - 3) == ".js") script = std::string(e.path);
  ASSERT_FALSE(script.empty());
  PageResponse js = serve_page(ctx, script);
  EXPECT_EQ(js.status, 200);
  EXPECT_EQ(header(js, "Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(header(js, "Content-Security-Policy"), "");
  EXPECT_FALSE(js.body.empty());

  for (const char* missing : {"/nothing.js", "/../etc/passwd", "/assets/", "/index.html/x"}) {
    PageResponse r = serve_page(ctx, missing);
    EXPECT_EQ(r.status, 404) << missing;
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "Not found");
  }
}

}  // namespace
}  // namespace vesk
