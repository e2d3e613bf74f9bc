/*
 * Runs download_capped against a local HTTPS server and checks the body or error text it gives for
 * size limits, HTTP statuses, redirects, certificates, proxies and a silent server. The fixture
 * gives each test its own folder, a server on that folder and a client that accepts the server's
 * certificate. The proxy test replaces the program-wide resolver and edits environment variables,
 * so it has to put both back before it ends. One test without the fixture checks only how the
 * environment decides whether the desktop's proxy is left out.
 */
#include "remote/http_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/system_proxy.h"
#include "support/https_server.h"
#include "support/temp_dir.h"

namespace vesk {
namespace {

// 256 * 1024 bytes. The size test asks for exactly this many and for one more.
constexpr std::size_t kCap = 262144;

class DownloadCapped : public ::testing::Test {
 protected:
  test::TempDir root;
  // Members are built in order and the server needs the folder's path, so root stays above it.
  // Destruction runs backwards, which stops the server before its folder goes.
  test::HttpsServer server{root.path()};
  HttpClient client = test::test_client();
};

TEST_F(DownloadCapped, CapIsInclusiveWithAndWithoutLength) {
  // A chunked answer announces no length, so an excess is found only by counting the bytes as they
  // arrive. Both kinds have to end in the same result.
  for (const char* kind : {"/bytes/", "/chunked/"}) {
    auto exact = download_capped(client, server.url(kind + std::to_string(kCap)), kCap);
    ASSERT_TRUE(exact) << kind << exact.error();
    EXPECT_EQ(exact.value().size(), kCap);
    auto over = download_capped(client, server.url(kind + std::to_string(kCap + 1)), kCap);
    ASSERT_FALSE(over) << kind;
    EXPECT_EQ(over.error(), "file too large") << kind;
  }
  // An empty body is a valid download, not a failure.
  auto empty = download_capped(client, server.url("/bytes/0"), kCap);
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_EQ(empty.value(), "");
}

TEST_F(DownloadCapped, StatusIsJudgedBeforeSize) {
  struct Case {
    std::string path;
    std::string error;
  };
  // In the first row 300000 is above the cap of 262144, so judging the size first would give "file
  // too large" and hide the 404. A 304 is an error too, as it brings no body to return. In the
  // last row the status after two redirects counts.
  const Case cases[] = {
      {"/status/404/300000", "HTTP 404"},
      {"/status/500", "HTTP 500"},
      {"/status/304", "HTTP 304"},
      {"/no-such-file.json", "HTTP 404"},
      {"/redirect/2/no-such-file.json", "HTTP 404"},
  };
  for (const Case& c : cases) {
    auto r = download_capped(client, server.url(c.path), kCap);
    ASSERT_FALSE(r) << c.path;
    EXPECT_EQ(r.error(), c.error) << c.path;
  }
}

TEST_F(DownloadCapped, FollowsTenRedirectsButNotEleven) {
  std::ofstream(root / "doc.json") << "{\"a\":1}";
  auto ten = download_capped(client, server.url("/redirect/10/doc.json"), kCap);
  ASSERT_TRUE(ten) << ten.error();
  EXPECT_EQ(ten.value(), "{\"a\":1}");
  auto eleven = download_capped(client, server.url("/redirect/11/doc.json"), kCap);
  ASSERT_FALSE(eleven);
  // rfind with position 0 tests only the start of the text. The address in it is the one first
  // asked for, not the one the chain had reached.
  EXPECT_EQ(eleven.error().rfind("error sending request for url (" + server.url("/redirect/11/doc.json") + "): ", 0), 0u)
      << eleven.error();
  EXPECT_NE(eleven.error().find("redirect"), std::string::npos) << eleven.error();
}

TEST_F(DownloadCapped, SendsItsNameAndAccept) {
  auto r = download_capped(client, server.url("/headers"), kCap);
  ASSERT_TRUE(r) << r.error();
  // The server answers /headers with the request's headers as JSON, their names in lower case, and
  // the checks look for that form.
  EXPECT_NE(r.value().find("\"user-agent\":\"Vesk/2.1.0\""), std::string::npos) << r.value();
  EXPECT_NE(r.value().find("\"accept\":\"*/*\""), std::string::npos) << r.value();
}

TEST_F(DownloadCapped, TrustsOnlyTheGivenCertificate) {
  // The system's store does not know the throwaway certificate.
  auto r = download_capped(HttpClient(), server.url("/bytes/1"), kCap);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().rfind("error sending request for url (", 0), 0u) << r.error();
  // Nor is a plain-HTTP address fetched.
  auto plain = download_capped(client, "http://127.0.0.1:" + std::to_string(server.port()) + "/bytes/1", kCap);
  EXPECT_FALSE(plain);
  // Text that is no address comes back as an error value and not as an exception.
  EXPECT_FALSE(download_capped(client, "not an address", kCap));
}

// Gives every address the same answer, fixed at construction, and records each question. A test
// can so tell not only which proxy was offered but also whether the resolver was asked at all.
class FakeProxy : public ProxyResolver {
 public:
  explicit FakeProxy(std::optional<std::string> proxy) : proxy_(std::move(proxy)) {}
  std::optional<std::string> proxy_for(const std::string& address) override {
    asked.push_back(address);
    return proxy_;
  }
  std::vector<std::string> asked;

 private:
  std::optional<std::string> proxy_;
};

TEST_F(DownloadCapped, DesktopProxyOnlyWhenTheEnvironmentNamesNone) {
  const char* names[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY",
                         "all_proxy",   "ALL_PROXY",   "no_proxy",   "NO_PROXY"};
  std::vector<std::pair<std::string, std::string>> saved;
  // The machine that runs the tests may have any of these set, which would change who decides. The
  // value is copied before the unset, because the pointer from getenv need not stay valid after
  // it.
  for (const char* n : names)
    if (const char* v = std::getenv(n)) saved.emplace_back(n, v), unsetenv(n);

  // Nothing is expected to listen on port 9, so a download sent through this proxy fails, and the
  // failure shows that the proxy was used.
  auto closed = std::make_shared<FakeProxy>("http://127.0.0.1:9");
  set_proxy_resolver(closed);
  const std::string address = server.url("/bytes/3");
  auto through_proxy = download_capped(client, address, kCap);
  EXPECT_FALSE(through_proxy);
  // The resolver gets the full address, and gets it once for the download.
  EXPECT_EQ(closed->asked, std::vector<std::string>{address});

  // No value means that the desktop has no proxy for the address, so the client connects directly.
  auto direct = std::make_shared<FakeProxy>(std::nullopt);
  set_proxy_resolver(direct);
  EXPECT_TRUE(download_capped(client, address, kCap));

  // NO_PROXY alone names no proxy: the desktop is still asked, and its proxy is skipped only
  // for the hosts NO_PROXY lists.
  set_proxy_resolver(closed);
  setenv("NO_PROXY", "127.0.0.1", 1);
  auto excepted = download_capped(client, address, kCap);
  EXPECT_TRUE(excepted) << excepted.error();
  // The count goes from 1 to 2 although the proxy was not used: the question was still put to the
  // desktop.
  EXPECT_EQ(closed->asked.size(), 2u);
  setenv("NO_PROXY", "printers.example", 1);
  // The listed host is not the server's, so the dead proxy applies again and the download fails.
  EXPECT_FALSE(download_capped(client, address, kCap));
  EXPECT_EQ(closed->asked.size(), 3u);
  unsetenv("NO_PROXY");

  // A variable that names a proxy decides alone.
  setenv("https_proxy", "http://127.0.0.1:9", 1);
  // The proxy named by the variable is dead as well, and only this exception lets the download
  // through. The count for direct stays at 1 from its earlier use, which shows that the desktop
  // was not asked again.
  setenv("NO_PROXY", "127.0.0.1", 1);
  set_proxy_resolver(direct);
  EXPECT_TRUE(download_capped(client, address, kCap));
  EXPECT_EQ(direct->asked.size(), 1u);

  // Later tests in this process would otherwise inherit the fake resolver and the variables. The
  // unsets come before the restore, which sets only the names found at the start. The checks above
  // are all EXPECT, so a failed one cannot skip these steps.
  set_proxy_resolver(nullptr);
  unsetenv("NO_PROXY");
  unsetenv("https_proxy");
  for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
}

TEST(SystemProxy, OnlyVariablesThatNameAProxyLeaveTheDesktopOut) {
  struct Case {
    const char* name;
    bool decides;
  };
  // Static, so that the lambda below can read it without a capture.
  static const char* g_set = nullptr;
  const Case cases[] = {{"https_proxy", true}, {"HTTPS_PROXY", true}, {"http_proxy", true}, {"HTTP_PROXY", true},
                        {"all_proxy", true},   {"ALL_PROXY", true},   {"no_proxy", false},  {"NO_PROXY", false}};
  for (const auto& c : cases) {
    g_set = c.name;
    // Reports one variable as set and the rest as missing, so each row shows what that name does
    // alone.
    EnvReader env = [](const char* name) -> std::optional<std::string> {
      if (std::string(name) == g_set) return std::string("127.0.0.1");
      return std::nullopt;
    };
    EXPECT_EQ(proxy_set_in_environment(env), c.decides) << c.name;
  }
  // An empty value names no proxy, whichever variable holds it.
  EXPECT_FALSE(proxy_set_in_environment([](const char*) -> std::optional<std::string> { return std::string(); }));
}

TEST_F(DownloadCapped, SilentServerTimesOutWithTheClientText) {
  auto r = download_capped(client, server.silent_url(), kCap);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("timed out"), std::string::npos) << r.error();
}

}  // namespace
}  // namespace vesk
