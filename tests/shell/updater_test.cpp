/*
 * Tests the updater from its parts up to the whole: signature check, endpoint check, manifest
 * reading, then Updater itself with a fake fetcher and installer. Updater gets the manifest from
 * the endpoint, takes the package address and signature from it, downloads the package, verifies
 * it and only then passes the bytes to the installer. The fakes record what was requested and
 * installed, so the tests can also prove what did not happen. Signatures and the package come from
 * fixture files that belong to the key updater_public_key() returns, apart from one made with
 * another key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sodium.h>

#include "config/trust_anchors.h"
#include "platform/package_installer.h"
#include "shell/minisign.h"
#include "shell/updater.h"
#include "support/shell_fakes.h"

namespace vesk {
namespace {

// A missing file marks the test as failed but does not stop it: the stream then yields empty text.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VESK_SOURCE_DIR) + "/tests/shell/fixtures/updater/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string base64(const std::string& s) {
  // The length libsodium reports includes a closing NUL: 3 input bytes give 5, for 4 characters
  // and the NUL. The resize below drops that last one, which would otherwise stay inside the
  // std::string.
  std::string out(sodium_base64_encoded_len(s.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(s.data()), s.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

TEST(Minisign, ChecksPackagesAgainstTheCompiledInKey) {
  const std::string package = fixture("package.bin");
  std::string changed = package;
  // Flips a single bit and keeps the length, so only a check over the content can notice it.
  changed[5] ^= 1;
  std::string other_comment = fixture("package.bin.minisig");
  // Changes the first "2.2.0" in the signature file, which has to be the one in its trusted
  // comment. The package stays intact, so this row fails only if the comment is covered by the
  // signature as well. A fixture without that text would make replace throw.
  other_comment.replace(other_comment.find("2.2.0"), 5, "9.9.9");
  struct Row {
    const char* name;
    std::string data;
    std::string signature;
    const char* error;  // nullptr: verifies
  };
  // The signature is accepted both as the file's own text and as base64 of it. Errors are compared
  // as whole texts, so a foreign key, a failed check and undecodable input must stay distinct.
  const Row rows[] = {
      {"prehashed, as the manifest carries it", package, base64(fixture("package.bin.minisig")), nullptr},
      {"prehashed, as the file reads", package, fixture("package.bin.minisig"), nullptr},
      {"legacy", package, base64(fixture("package.bin.legacy.minisig")), nullptr},
      {"one byte changed", changed, base64(fixture("package.bin.minisig")), kSignatureFailed},
      {"one byte changed, legacy", changed, base64(fixture("package.bin.legacy.minisig")), kSignatureFailed},
      {"trusted comment changed", package, base64(other_comment), kSignatureFailed},
      {"another key", package, base64(fixture("package.bin.other-key.minisig")), kSignatureOtherKey},
      {"not base64", package, "%%%", "The signature could not be decoded: it is not valid base64"},
      {"not a signature", package, base64("hello\n"), "The signature could not be decoded: it is not a minisign signature"},
  };
  for (const auto& row : rows) {
    auto r = verify_minisign(bytes(row.data), row.signature, updater_public_key());
    if (!row.error) {
      EXPECT_TRUE(r) << row.name << ": " << r.error();
    } else {
      ASSERT_FALSE(r) << row.name;
      EXPECT_EQ(r.error(), row.error) << row.name;
    }
  }
}

TEST(UpdateEndpoint, OnlyHttps) {
  EXPECT_TRUE(check_update_endpoint("https://updates.vesk.lk/latest.json"));
  // The first entry differs from the accepted address in its scheme alone. An empty endpoint is
  // refused with the same message.
  for (const char* e : {"http://updates.vesk.lk/latest.json", "ftp://x/latest.json", "file:///latest.json", ""}) {
    auto r = check_update_endpoint(e);
    ASSERT_FALSE(r) << e;
    EXPECT_EQ(r.error(), "The configured updater endpoint must use a secure protocol like `https`.");
  }
}

TEST(UpdateManifest, ReadsBothShapesAndNamesWhatIsMissing) {
  struct Row {
    const char* name;
    const char* text;
    const char* error;     // nullptr: reads
    const char* version;   // nullptr: no update
  };
  // Every row is read as if 2.1.0 were installed. The versions 2.1.0, 2.0.9 and 2.1.0-rc.1 are not
  // newer, since a pre-release sorts before its release, and so give a valid answer without an
  // update. A leading "v" is dropped: "v2.1.1" reads as 2.1.1. When `platforms` lists only other
  // systems, that is an error, not "no update".
  const Row rows[] = {
      {"top level", R"({"version":"2.2.0","notes":"n","pub_date":"2026-01-01T00:00:00Z","url":"https://u/p","signature":"s"})", nullptr, "2.2.0"},
      {"platforms", R"({"version":"v2.1.1","platforms":{"linux-x86_64":{"url":"https://u/p","signature":"s"}}})", nullptr, "2.1.1"},
      {"same version", R"({"version":"2.1.0","url":"https://u/p","signature":"s"})", nullptr, nullptr},
      {"older", R"({"version":"2.0.9","url":"https://u/p","signature":"s"})", nullptr, nullptr},
      {"pre-release of ours", R"({"version":"2.1.0-rc.1","url":"https://u/p","signature":"s"})", nullptr, nullptr},
      {"no url", R"({"version":"2.2.0","signature":"s"})", "the `url` field was not set on the updater response", nullptr},
      {"no signature", R"({"version":"2.2.0","url":"https://u/p"})", "the `signature` field was not set on the updater response", nullptr},
      {"platform without url", R"({"version":"2.2.0","platforms":{"linux-x86_64":{"signature":"s"}}})", "the `url` field was not set on the updater response", nullptr},
      {"platform without signature", R"({"version":"2.2.0","platforms":{"linux-x86_64":{"url":"https://u/p"}}})", "the `signature` field was not set on the updater response", nullptr},
      {"other platforms only", R"({"version":"2.2.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})", "the platform `linux-x86_64` was not found on the response `platforms` object", nullptr},
      {"no version", R"({"url":"https://u/p","signature":"s"})", "the `version` field was not set on the updater response", nullptr},
      {"bad version", R"({"version":"two","url":"https://u/p","signature":"s"})", "the `version` field on the updater response is not a valid version", nullptr},
      {"not json", "<html>", "Could not parse the updater response: it is not a JSON object", nullptr},
  };
  for (const auto& row : rows) {
    auto r = read_update_manifest(row.text, "2.1.0", kUpdatePlatform);
    if (row.error) {
      ASSERT_FALSE(r) << row.name;
      EXPECT_EQ(r.error(), row.error) << row.name;
      continue;
    }
    ASSERT_TRUE(r) << row.name << ": " << r.error();
    // A successful read still has two outcomes: an empty optional when there is nothing newer, or
    // the filled manifest.
    if (!row.version) {
      EXPECT_FALSE(r.value().has_value()) << row.name;
      continue;
    }
    ASSERT_TRUE(r.value().has_value()) << row.name;
    EXPECT_EQ(r.value()->version, row.version);
    EXPECT_EQ(r.value()->url, "https://u/p");
    EXPECT_EQ(r.value()->signature, "s");
  }
}

TEST(UpdateManifest, InfoForThePage) {
  auto r = read_update_manifest(R"({"version":"2.2.0","notes":"Fixes","pub_date":"2026-01-01T00:00:00Z","url":"u","signature":"s"})",
                                "2.1.0", kUpdatePlatform);
  // Both levels are checked before the dereference below: the read succeeded, and it found an
  // update.
  ASSERT_TRUE(r && r.value());
  // The page gets `pub_date` as `pubDate` and the running version as passed in. The address and
  // signature are not among the keys it sees.
  EXPECT_EQ(update_info(*r.value(), "2.1.0"),
            (nlohmann::ordered_json{{"version", "2.2.0"}, {"currentVersion", "2.1.0"}, {"notes", "Fixes"}, {"pubDate", "2026-01-01T00:00:00Z"}}));
  auto bare = read_update_manifest(R"({"version":"2.2.0","url":"u","signature":"s"})", "2.1.0", kUpdatePlatform);
  // Notes the manifest leaves out read as null, not as an empty string.
  EXPECT_EQ(update_info(*bare.value(), "2.1.0")["notes"], nullptr);
}

class UpdaterTest : public ::testing::Test {
 protected:
  const std::string endpoint = "https://127.0.0.1:8443/latest.json";
  const std::string package_url = "https://127.0.0.1:8443/vesk_2.2.0.msi";
  // Members of the fixture rather than of a helper, so a test can read the recorded requests and
  // installs after the Updater has used them.
  testing::FakeFetcher fetcher;
  testing::FakeInstaller installer;

  Updater make(const std::string& ep) {
    // The braces around `ep` make a JSON array with one endpoint. `installMode` is the text the
    // installer receives along with the package.
    nlohmann::ordered_json settings = {{"endpoints", {ep}}, {"pubkey", updater_public_key()}, {"windows", {{"installMode", "passive"}}}};
    return Updater(settings, "2.1.0", fetcher, installer);
  }
  // Publishes version 2.2.0, newer than the 2.1.0 that make() passes. Signature and package are
  // chosen separately, so a test can pair ones that do not match.
  void serve(const std::string& signature_file, const std::string& package) {
    fetcher.answer(endpoint, nlohmann::json{{"version", "2.2.0"},
                                            {"platforms", {{"linux-x86_64", {{"url", package_url}, {"signature", base64(fixture(signature_file))}}}}}}
                                 .dump());
    fetcher.answer(package_url, package);
  }
};

TEST_F(UpdaterTest, ASignedPackageIsInstalledPassively) {
  serve("package.bin.minisig", fixture("package.bin"));
  Updater u = make(endpoint);
  auto checked = u.check();
  // The first condition rules out an error, the second an empty answer meaning no update.
  ASSERT_TRUE(checked && checked.value());
  auto done = u.download_and_install(nullptr);
  ASSERT_TRUE(done) << done.error();
  ASSERT_EQ(installer.installed.size(), 1u);
  // The installer must receive the very bytes that were verified, along with the configured mode.
  EXPECT_EQ(installer.installed[0].first, fixture("package.bin"));
  EXPECT_EQ(installer.installed[0].second, "passive");
}

TEST_F(UpdaterTest, NothingUnverifiedIsInstalled) {
  for (const char* sig : {"package.bin.other-key.minisig", "package.bin.minisig"}) {
    // The first round pairs the genuine package with another key's signature; the second pairs the
    // right signature with a package that has extra bytes at its end.
    serve(sig, std::string(sig) == "package.bin.minisig" ? fixture("package.bin") + "tampered" : fixture("package.bin"));
    Updater u = make(endpoint);
    // No check() comes first: the download looks up the manifest on its own.
    auto done = u.download_and_install(nullptr);
    ASSERT_FALSE(done) << sig;
    EXPECT_NE(done.error().find("signature"), std::string::npos) << done.error();
    // A package that failed verification must not be kept, or a later install() on its own would
    // still run it.
    EXPECT_FALSE(u.install());
  }
  EXPECT_TRUE(installer.installed.empty());
}

TEST_F(UpdaterTest, NothingIsDownloadedThatCouldNotBeInstalled) {
  serve("package.bin.minisig", fixture("package.bin"));
  UnavailablePackageInstaller unavailable;
  // Built here instead of with make(), which always passes the fixture's own installer.
  nlohmann::ordered_json settings = {{"endpoints", {endpoint}}, {"pubkey", updater_public_key()}};
  Updater u(settings, "2.1.0", fetcher, unavailable);
  ASSERT_TRUE(u.check());
  auto done = u.download_and_install(nullptr);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), kUpdateNotInstallable);
  // The manifest is the sole request. The package address is missing, so the refusal came before
  // the download, not after it.
  EXPECT_EQ(fetcher.requests, std::vector<std::string>{endpoint});
}

TEST_F(UpdaterTest, APlainHttpEndpointIsNeverRequested) {
  Updater u = make("http://127.0.0.1:8080/latest.json");
  auto r = u.check();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "The configured updater endpoint must use a secure protocol like `https`.");
  // The scheme is checked before anything is sent, so the refusal leaves no request behind.
  EXPECT_TRUE(fetcher.requests.empty());
}

TEST_F(UpdaterTest, NoUpdateMeansNothingToDownload) {
  // The same version as the running one, with address and signature present: the version alone
  // decides that there is no update.
  fetcher.answer(endpoint, R"({"version":"2.1.0","url":"https://x/p","signature":"s"})");
  Updater u = make(endpoint);
  auto r = u.check();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r.value().has_value());
  EXPECT_FALSE(u.download(nullptr));
  // One request comes from check() and one from download(), which asks again because no update was
  // found before. The package address is never requested.
  EXPECT_EQ(fetcher.requests, std::vector<std::string>({endpoint, endpoint}));
}

}  // namespace
}  // namespace vesk
