/*
 * Compares the asset table compiled into the program with the built page's files under
 * VESK_DIST_DIR, so both must come from the same build. The fixture builds a table over the
 * embedded data, and its lookups, script hashes and iteration are checked against bytes read from
 * disk. The last case instead builds a small table by hand from altered copies of one entry, to
 * show that a stream which does not decode cleanly gives no answer.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "shell/embedded_assets.h"

namespace fs = std::filesystem;

namespace vesk {
namespace {

std::vector<std::uint8_t> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string hash_of(const std::vector<std::uint8_t>& bytes) {
  unsigned char d[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(d, bytes.data(), bytes.size());
  char b64[64];
  sodium_bin2base64(b64, sizeof b64, d, sizeof d, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(b64) + "'";
}

class RealPage : public ::testing::Test {
 protected:
  EmbeddedAssetTable table{embedded_page_tables()};
};

TEST_F(RealPage, ServesTheEntryPageAndNothingElseByNearMisses) {
  auto page = table.get("/index.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(*page, read_file(fs::path(VESK_DIST_DIR) / "index.html"));
  // The table matches paths exactly: it does not fold case, add a leading slash, drop a query or
  // map a folder to its index page.
  for (const char* miss : {"/INDEX.html", "/Index.html", "index.html", "/assets", "/assets/", "/", "",
                           "/index.html/", "/index.html?x=1"})
    EXPECT_FALSE(table.get(miss)) << miss;
}

TEST_F(RealPage, ScriptHashesAreExactlyTheScriptFiles) {
  ASSERT_EQ(sodium_init() < 0, false);
  // A multiset lets two scripts with equal contents count twice, and makes the order of the
  // directory walk irrelevant.
  std::multiset<std::string> expected;
  for (const auto& e : fs::recursive_directory_iterator(VESK_DIST_DIR)) {
    if (e.is_regular_file() && e.path().extension() == ".js") expected.insert(hash_of(read_file(e.path())));
  }
  ASSERT_FALSE(expected.empty());
  std::multiset<std::string> actual;
  for (const auto& h : table.script_hashes()) {
    // A SHA-256 digest is 32 bytes, which is 44 base64 characters; 8 for the opening quote and
    // "sha256-" and 1 for the closing quote make 53.
    EXPECT_EQ(h.text.size(), 53u);
    actual.insert(std::string(h.text));
  }
  EXPECT_EQ(actual, expected);
  // The hash list does not depend on the path asked for: both calls must give the full list in the
  // table's order.
  auto for_index = table.csp_hashes("/index.html");
  auto for_other = table.csp_hashes("/assets/whatever.js");
  ASSERT_EQ(for_index.size(), table.script_hashes().size());
  ASSERT_EQ(for_other.size(), table.script_hashes().size());
  for (std::size_t i = 0; i < for_index.size(); ++i) {
    EXPECT_EQ(for_index[i].text, table.script_hashes()[i].text);
    EXPECT_EQ(for_other[i].text, table.script_hashes()[i].text);
  }
}

TEST_F(RealPage, IterateYieldsEveryFileOnceAndDecodesLikeGet) {
  std::set<std::string> seen;
  std::size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(VESK_DIST_DIR)) files += e.is_regular_file();
  table.iterate([&](std::string_view path, std::span<const std::uint8_t> packed) {
    // The second member is false when the path was seen before, so a file yielded twice fails
    // here, and a skipped one fails the count at the end.
    EXPECT_TRUE(seen.insert(std::string(path)).second) << path;
    EXPECT_EQ(path.front(), '/');
    auto decoded = brotli_decode(packed);
    // This leaves just the lambda, so one bad file does not stop the remaining ones from being
    // checked.
    ASSERT_TRUE(decoded) << path;
    EXPECT_EQ(*decoded, *table.get(path)) << path;
    // The leading slash has to go, because joining an absolute path would discard the
    // VESK_DIST_DIR part.
    EXPECT_EQ(*decoded, read_file(fs::path(VESK_DIST_DIR) / std::string(path.substr(1)))) << path;
  });
  EXPECT_EQ(seen.size(), files);
}

TEST_F(RealPage, TruncatedOrDamagedStreamAnswersNothing) {
  const AssetEntry* entry = table.find("/index.html");
  ASSERT_TRUE(entry);
  std::vector<std::uint8_t> bytes(entry->compressed.begin(), entry->compressed.end());
  ASSERT_GT(bytes.size(), 4u);

  // One copy ends two bytes early and the other has a byte after the end of the stream, so
  // decoding must finish exactly where the data does.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 2);
  std::vector<std::uint8_t> trailing = bytes;
  trailing.push_back(0x00);
  AssetEntry damaged[] = {{"/cut.html", {cut.data(), cut.size()}}, {"/trailing.html", {trailing.data(), trailing.size()}}};
  std::uint32_t order[] = {0, 1};
  EmbeddedAssetTable test_table({damaged, order, {}, {}});
  EXPECT_FALSE(test_table.get("/cut.html"));
  EXPECT_FALSE(test_table.get("/trailing.html"));
  EXPECT_TRUE(test_table.csp_hashes("/cut.html").empty());
}

}  // namespace
}  // namespace vesk
