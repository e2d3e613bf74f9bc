/*
 * Publishes signed guides on a local HTTPS server, refreshes from it into a cache folder and loads
 * the cache again. A refresh fetches the guide, its signature and its pictures, and replaces the
 * cache if the edition is newer than both the caller's floor and a usable cached one. Loading
 * checks the signature and digests once more, so later damage on disk shows. The tests mostly go
 * in the order publish, refresh, load, and change server files, cache files or the floor in
 * between.
 */
#include "remote/remote_guide.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "commands/command_table.h"
#include "config/trust_anchors.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "support/test_signing.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

const std::string kSvgA = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\" height=\"2\"/></svg>";
const std::string kSvgB = "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle r=\"3\"/></svg>";

// The unnamed stream closes at the end of the statement, so the bytes are written out before the
// server or the cache reads them. Binary mode keeps them unchanged for the digests.
void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RemoteGuide : public ::testing::Test {
 protected:
  void SetUp() override { key = test::test_key("profiles_test.key"); }

  // Puts a signed edition with these pictures (path -> SVG) on the server.
  std::string publish(std::int64_t version, const std::string& release, const std::map<std::string, std::string>& pictures) {
    OJson images = OJson::object();
    OJson src = OJson::object();
    for (const auto& [path, svg] : pictures) {
      // The digest is taken from the same bytes that are written, so an edition is consistent
      // until a test alters a file. Files of earlier editions stay on the server.
      images[path] = sha256_hex(svg);
      // The first path goes under en and the rest share si, where a later one replaces an earlier
      // one. With p100 to p132, src names just p100 and p132; the others are still listed in
      // images.
      src[path == pictures.begin()->first ? "en" : "si"] = path;
      write(root / "guide-export" / path, svg);
    }
    OJson guide = {{"schemaVersion", 1},
                   {"version", version},
                   {"release", release},
                   {"chapters", OJson::array({{{"title", "Start"}, {"figure", {{"src", src}}}}})},
                   {"images", images}};
    const std::string body = guide.dump(2);
    // guide.json is the very text that was signed; one byte more breaks the signature. The newline
    // after the signature itself is tolerated.
    write(root / "guide-export" / "guide.json", body);
    write(root / "guide-export" / "guide.json.sig", test::sign_document(key, guide_context(), "guide", body) + "\n");
    return body;
  }

  GuideEndpoint endpoint(const fs::path& cache) const {
    return GuideEndpoint{cache, test::test_client(), server.url("/guide-export/"), key.public_hex()};
  }
  Result<std::optional<std::int64_t>> refresh(std::int64_t min_version = 1, const std::string& min_release = "2.1.0") {
    return refresh_remote_guide([&]() -> Result<GuideEndpoint> { return endpoint(cache); }, min_version, min_release);
  }
  Result<std::optional<CachedEdition>> load() { return load_guide_cache(cache, key.public_hex(), "2.1.0"); }
  // -1 stands for a failed load and for no cache alike; published versions here are positive, so
  // it cannot be mistaken for one.
  std::int64_t loaded_version() {
    auto r = load();
    return r && r.value() ? r.value()->version : -1;
  }
  bool leftovers() const {
    return fs::exists(path_with_suffix(cache, ".new")) || fs::exists(path_with_suffix(cache, ".old"));
  }

  test::TempDir root;
  test::TempDir data;
  test::HttpsServer server{root.path()};
  test::TestKey key{};
  // Not created here, so a test starts without a cache. refresh and load read this field when
  // called, so a test may point it elsewhere.
  fs::path cache = data / "guide-cache";
};

TEST_F(RemoteGuide, InstallsANewerEditionAndLoadsIt) {
  EXPECT_EQ(load().value(), std::nullopt);  // no cache yet
  const std::string body = publish(3, "2.1.0", {{"img/a.svg", kSvgA}, {"img/b.svg", kSvgB}});
  auto r = refresh();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value(), std::optional<std::int64_t>(3));
  EXPECT_FALSE(leftovers());

  auto cached = load();
  ASSERT_TRUE(cached) << cached.error();
  ASSERT_TRUE(cached.value());
  EXPECT_EQ(cached.value()->version, 3);
  EXPECT_EQ(cached.value()->body, body);
  EXPECT_EQ(cached.value()->pictures, (std::map<std::string, std::string>{{"img/a.svg", kSvgA}, {"img/b.svg", kSvgB}}));

  // Same version again, or one at the page's floor: nothing is written.
  const auto stamp = fs::last_write_time(cache / "guide.json");
  EXPECT_EQ(refresh().value(), std::nullopt);
  // The cache is at 3, so 4 would be installed by default; a floor of 4 stops it because the
  // version must be above the floor.
  publish(4, "2.1.0", {{"img/a.svg", kSvgA}});
  EXPECT_EQ(refresh(4).value(), std::nullopt);
  EXPECT_EQ(fs::last_write_time(cache / "guide.json"), stamp);
  EXPECT_EQ(loaded_version(), 3);
}

TEST_F(RemoteGuide, CachedPicturesWithTheRightDigestAreNotDownloadedAgain) {
  publish(3, "2.1.0", {{"img/a.svg", kSvgA}});
  ASSERT_TRUE(refresh());
  publish(4, "2.1.0", {{"img/a.svg", kSvgA}, {"img/b.svg", kSvgB}});
  fs::remove(root / "guide-export" / "img" / "a.svg");  // only the cache still has it
  auto r = refresh();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value(), std::optional<std::int64_t>(4));
  // The new cache must hold its own copy, since the old folder is replaced.
  EXPECT_EQ(load().value()->pictures.at("img/a.svg"), kSvgA);
}

TEST_F(RemoteGuide, ReleaseRules) {
  struct Case {
    std::string release;
    std::string error;  // empty: installed
  };
  const Case cases[] = {
      {"2.0.9", "guide.json is for Vesk 2.0.9 (older than the built-in guide, 2.1.0)"},
      {"2.2.0", "guide.json is for Vesk 2.2.0 (newer than this app)"},
      {"2.1.x", "guide.json has a bad release"},
      {"2.1", ""},
      {"2.1.7", ""},
  };
  // The version rises with each case, so a refusal comes from the release and not from a version
  // that is too low.
  std::int64_t version = 10;
  for (const Case& c : cases) {
    publish(++version, c.release, {{"img/a.svg", kSvgA}});
    auto r = refresh();
    if (c.error.empty()) {
      ASSERT_TRUE(r) << c.release << ": " << r.error();
      EXPECT_EQ(r.value(), std::optional<std::int64_t>(version)) << c.release;
    } else {
      ASSERT_FALSE(r) << c.release;
      EXPECT_EQ(r.error(), c.error);
    }
  }
  EXPECT_EQ(refresh(1, "2.x").error(), "the built-in guide has a bad release");
}

TEST_F(RemoteGuide, CacheForAnOlderReleaseDoesNotRaiseTheFloor) {
  publish(5, "2.0.0", {{"img/a.svg", kSvgA}});
  ASSERT_EQ(refresh(1, "2.0.0").value(), std::optional<std::int64_t>(5));
  publish(4, "2.1.0", {{"img/a.svg", kSvgA}});
  EXPECT_EQ(refresh(1, "2.0.0").value(), std::nullopt);  // 4 is below the cached 5
  // The cached 5 is for 2.0.0, which is older than the built-in 2.1.0, so it no longer counts and
  // 4 can replace it.
  auto r = refresh(1, "2.1.0");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value(), std::optional<std::int64_t>(4));
}

TEST_F(RemoteGuide, FailuresKeepTheOldCacheAndLeaveNoStaging) {
  publish(2, "2.1.0", {{"img/a.svg", kSvgA}});
  ASSERT_TRUE(refresh());

  publish(3, "2.1.0", {{"img/a.svg", kSvgA}, {"img/b.svg", kSvgB}});
  // One more space alters the digest, while guide.json and its signature still fit each other.
  write(root / "guide-export" / "img" / "b.svg", kSvgB + " ");
  EXPECT_EQ(refresh().error(), "img/b.svg: SHA-256 does not match guide.json");
  EXPECT_FALSE(leftovers());
  EXPECT_EQ(loaded_version(), 2);

  fs::remove(root / "guide-export" / "img" / "b.svg");
  EXPECT_EQ(refresh().error(), "img/b.svg: HTTP 404");

  // One byte over the limit, with a matching digest, so that size alone is at fault.
  publish(3, "2.1.0", {{"img/a.svg", kSvgA}, {"img/big.svg", std::string(kGuidePictureCap + 1, 'x')}});
  EXPECT_EQ(refresh().error(), "img/big.svg: file too large");

  publish(3, "2.1.0", {{"img/a.svg", kSvgA}});
  fs::remove(root / "guide-export" / "guide.json.sig");
  EXPECT_EQ(refresh().error(), "signature missing (HTTP 404)");

  const std::string body = publish(3, "2.1.0", {{"img/a.svg", kSvgA}});
  write(root / "guide-export" / "guide.json", body + "\n");
  EXPECT_EQ(refresh().error(), "invalid signature");

  EXPECT_FALSE(leftovers());
  EXPECT_EQ(loaded_version(), 2);
}

TEST_F(RemoteGuide, PicturesTogetherAreCappedAt32MiB) {
  std::map<std::string, std::string> pictures;
  // 33 pictures of 1 MiB each keep within the limit for one picture but exceed the total by 1 MiB.
  // Three-digit names keep the map's order numeric, so begin() is p100.
  for (int i = 0; i < 33; ++i) pictures["img/p" + std::to_string(100 + i) + ".svg"] = std::string(kGuidePictureCap, 'a' + i % 26);
  publish(3, "2.1.0", pictures);
  EXPECT_EQ(refresh().error(), "guide pictures too large");
  EXPECT_FALSE(leftovers());
  EXPECT_FALSE(fs::exists(cache));
  pictures.erase(pictures.begin());  // exactly 32 MiB
  publish(3, "2.1.0", pictures);
  auto r = refresh();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value(), std::optional<std::int64_t>(3));
}

TEST_F(RemoteGuide, StagingFolderThatCannotBeMadeLeavesTheCacheAlone) {
  publish(2, "2.1.0", {{"img/a.svg", kSvgA}});
  ASSERT_TRUE(refresh());
  // A cache folder whose name leaves no room for ".new": the staging folder cannot be created
  // (a permission check would not stop a test that runs as root).
  const fs::path long_cache = data / std::string(252, 'c');
  fs::rename(cache, long_cache);
  cache = long_cache;
  publish(3, "2.1.0", {{"img/a.svg", kSvgA}});
  auto r = refresh();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), std::error_code(ENAMETOOLONG, std::system_category()).message());
  EXPECT_EQ(loaded_version(), 2);
}

TEST_F(RemoteGuide, TamperedOrIncompleteCacheIsReportedOnLoadAndRebuilt) {
  publish(3, "2.1.0", {{"img/a.svg", kSvgA}, {"img/b.svg", kSvgB}});
  ASSERT_TRUE(refresh());

  fs::remove(cache / "img" / "b.svg");
  EXPECT_EQ(load().error(), "cached guide: img/b.svg missing");
  // The broken cache no longer counts for the floor; the next refresh rebuilds it.
  auto r = refresh();
  ASSERT_TRUE(r) << r.error();
  // 3 is installed over 3, where an intact cache at 3 would have given nullopt.
  EXPECT_EQ(r.value(), std::optional<std::int64_t>(3));
  EXPECT_EQ(loaded_version(), 3);

  write(cache / "img" / "a.svg", kSvgB);
  EXPECT_EQ(load().error(), "cached guide: img/a.svg SHA-256 does not match");
  ASSERT_TRUE(refresh());

  const std::string sig = read(cache / "guide.json.sig");
  // A lone 0xff byte is not valid UTF-8; such a signature is reported like an absent one.
  write(cache / "guide.json.sig", "\xff");
  EXPECT_EQ(load().error(), "cached guide has no signature");
  fs::remove(cache / "guide.json.sig");
  EXPECT_EQ(load().error(), "cached guide has no signature");
  // The signature goes back first, so the next error can come from guide.json alone. In the line
  // after, the read is finished before write truncates the file.
  write(cache / "guide.json.sig", sig);
  write(cache / "guide.json", read(cache / "guide.json") + " ");
  EXPECT_EQ(load().error(), "cached guide: invalid signature");
}

TEST_F(RemoteGuide, ASecondRefreshWhileOneRunsIsBusy) {
  publish(3, "2.1.0", {{"img/a.svg", kSvgA}});
  std::promise<void> release;
  std::promise<void> admitted;
  // The first refresh stops in its callback, after it has been admitted, until release is set.
  // That keeps it running for as long as the test needs.
  auto first = std::async(std::launch::async, [&] {
    return refresh_remote_guide(
        [&]() -> Result<GuideEndpoint> {
          admitted.set_value();
          release.get_future().wait();
          return endpoint(cache);
        },
        1, "2.1.0");
  });
  admitted.get_future().wait();
  // An ASSERT that failed here would return early, and the destructor of first would then wait for
  // a release that never comes.
  EXPECT_EQ(refresh().error(), "busy");
  release.set_value();
  auto r = first.get();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value(), std::optional<std::int64_t>(3));
  // Cleared after success and after a failure alike.
  EXPECT_EQ(refresh().value(), std::nullopt);
  EXPECT_EQ(refresh_remote_guide([]() -> Result<GuideEndpoint> { return make_error("no folder"); }, 1, "2.1.0").error(),
            "no folder");
  EXPECT_TRUE(refresh());
}

TEST_F(RemoteGuide, CommandsUseTheDataFolderAndTheVendorHost) {
  publish(3, "2.1.0", {{"img/a.svg", kSvgA}});
  ASSERT_EQ(setenv("XDG_DATA_HOME", data.path().c_str(), 1), 0);
  ASSERT_EQ(setenv("VESK_TEST_HTTPS_PORT", std::to_string(server.port()).c_str(), 1), 0);
  // Reads the arguments against the command's own list before calling its body. The name must be
  // in the table, since entry is used at once.
  auto run = [](const char* name, const Json& args) {
    const CommandEntry* entry = find_command(name);
    auto checked = CommandArgs::read(name, entry->args, args);
    EXPECT_TRUE(checked) << checked.error();
    return entry->body(checked.value());
  };
  EXPECT_EQ(run("load_cached_guide", Json::object()).value(), Json(nullptr));
  auto refreshed = run("refresh_remote_guide", Json{{"minVersion", 1}, {"minRelease", "2.1.0"}});
  ASSERT_TRUE(refreshed) << refreshed.error();
  EXPECT_EQ(refreshed.value(), Json(3));
  auto loaded = run("load_cached_guide", Json::object());
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded.value()["version"], 3);
  EXPECT_EQ(loaded.value()["images"], (Json{{"img/a.svg", kSvgA}}));
  // body is a string holding the document, not a nested object, so it is parsed here.
  EXPECT_EQ(OJson::parse(loaded.value()["body"].get<std::string>())["version"], 3);
  EXPECT_TRUE(fs::exists(data / "com.vesk.cheques" / "guide-cache" / "guide.json"));
  unsetenv("VESK_TEST_HTTPS_PORT");
  unsetenv("XDG_DATA_HOME");
}

TEST(GuidePaths, SuffixGoesOnTheLastComponent) {
  EXPECT_EQ(path_with_suffix("/d/guide-cache", ".new"), fs::path("/d/guide-cache.new"));
  // With the slash kept, a plain append would give /d/guide-cache/.old, inside the cache folder
  // instead of beside it.
  EXPECT_EQ(path_with_suffix("/d/guide-cache/", ".old"), fs::path("/d/guide-cache.old"));
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace vesk
