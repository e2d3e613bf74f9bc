/*
 * Runs signed profile downloads against a local HTTPS server and checks which ones are accepted.
 * The fixture signs a banks document and puts it with its signature into the folder the server
 * serves; the tests then add faulty variants there and fetch them by path. Most fetches name the
 * server's URL directly, while one goes through the command that builds the URL itself. A last
 * test, without the fixture, covers how the data folder is derived from environment variables.
 */
#include "remote/remote_profiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "config/trust_anchors.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "support/test_signing.h"

namespace vesk {
namespace {

const std::string kBanks = "{\"version\":7,\"banks\":[{\"name\":\"Bank A\"}]}\n";

void write(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class FetchProfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Signature and body must stem from the same kBanks bytes, its final line feed included,
    // because the signature covers the body exactly.
    key = test::test_key("profiles_test.key");
    sig = test::sign_document(key, profiles_context(), "banks", kBanks) + "\n";
    write(root / "bank-profiles.json", kBanks);
    write(root / "bank-profiles.json.sig", sig);
  }
  Result<RemoteFile> fetch(const std::string& kind = "banks", const std::string& file = "/bank-profiles.json") {
    return fetch_profile_file(client, kind, server.url(file));
  }
  test::TempDir root;
  // Declared after root because members are built in this order and the server needs the folder's
  // path.
  test::HttpsServer server{root.path()};
  HttpClient client = test::test_client();
  test::TestKey key{};
  std::string sig;
};

TEST_F(FetchProfiles, AnswersBodyAndSignatureAsDownloaded) {
  auto r = fetch();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().body, kBanks);
  EXPECT_EQ(r.value().sig, sig);  // not trimmed
}

TEST_F(FetchProfiles, RefusesWhatDoesNotVerify) {
  std::string tampered = kBanks;
  // One replaced byte at the same length is enough: the signature was made for the untouched text.
  tampered[12] = '8';
  write(root / "tampered.json", tampered);
  write(root / "tampered.json.sig", sig);
  write(root / "nosig.json", kBanks);
  write(root / "bigsig.json", kBanks);
  // Refused for its size, before the question of whether it decodes arises, hence "file too large"
  // and not "malformed".
  write(root / "bigsig.json.sig", std::string(1025, 'A'));
  write(root / "binsig.json", kBanks);
  write(root / "binsig.json.sig", "\xff\xfe");
  // A lone 0xE9 followed by a quote is not valid UTF-8. This body gets a genuine signature of its
  // own, so its encoding is the one thing left to refuse.
  const std::string latin1 = "{\"name\":\"Caf\xe9\"}";
  write(root / "latin1.json", latin1);
  write(root / "latin1.json.sig", test::sign_document(key, profiles_context(), "banks", latin1));
  write(root / "stranger.json", kBanks);
  write(root / "stranger.json.sig", test::sign_document(test::stranger_key(), profiles_context(), "banks", kBanks));

  const std::map<std::string, std::string> cases = {
      {"/tampered.json", "invalid signature"},
      {"/nosig.json", "signature missing (HTTP 404)"},
      {"/bigsig.json", "file too large"},
      {"/binsig.json", "signature missing or malformed"},
      {"/latin1.json", "not UTF-8"},
      {"/stranger.json", "invalid signature"},
      {"/missing.json", "HTTP 404"},
  };
  for (const auto& [file, error] : cases) {
    auto r = fetch("banks", file);
    ASSERT_FALSE(r) << file;
    EXPECT_EQ(r.error(), error) << file;
  }
  // A banks signature does not pass for printers.
  auto wrong_kind = fetch("printers");
  ASSERT_FALSE(wrong_kind);
  EXPECT_EQ(wrong_kind.error(), "invalid signature");
}

TEST_F(FetchProfiles, CommandUsesTheVendorHost) {
  // fetch_remote_profiles takes no URL, so the test server's port is passed through the
  // environment and must be set before the first call.
  ASSERT_EQ(setenv("VESK_TEST_HTTPS_PORT", std::to_string(server.port()).c_str(), 1), 0);
  auto r = fetch_remote_profiles("banks");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().body, kBanks);
  auto printers = fetch_remote_profiles("printers");
  // The kind is known, but SetUp wrote no printers file, so the request goes out and comes back as
  // 404.
  ASSERT_FALSE(printers);
  EXPECT_EQ(printers.error(), "HTTP 404");
  EXPECT_EQ(fetch_remote_profiles("Banks").error(), "unknown profile kind");
  unsetenv("VESK_TEST_HTTPS_PORT");
}

TEST(AppDataDir, IsTheRoamingFolderWithTheIdentifier) {
  // Static, so the lambda can read it without a capture.
  static std::map<std::string, std::string> env;
  const EnvReader reader = [](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  env = {{"XDG_DATA_HOME", "/data/xdg"}, {"HOME", "/home/clerk"}};
  EXPECT_EQ(app_data_dir(reader).value(), std::filesystem::path("/data/xdg/com.vesk.cheques"));
  // Assigning replaces the whole map, so XDG_DATA_HOME is now absent and the path falls back to
  // .local/share under HOME.
  env = {{"HOME", "/home/clerk"}};
  EXPECT_EQ(app_data_dir(reader).value(), std::filesystem::path("/home/clerk/.local/share/com.vesk.cheques"));
  env = {};
  EXPECT_FALSE(app_data_dir(reader));
}

}  // namespace
}  // namespace vesk
