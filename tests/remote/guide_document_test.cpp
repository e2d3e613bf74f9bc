/*
 * Checks how guide.json is validated, how figures in its chapters are matched against the images
 * list, and how release numbers are read. The validation tests start from a small guide that
 * passes, change it and compare the exact error text, so they also fix the order in which rules
 * are tried. The figure search and the release parsers are then called directly as well.
 */
#include "remote/guide_document.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

namespace vesk {
namespace {

using OJson = nlohmann::ordered_json;

// 64 lowercase hex digits, the form of a SHA-256. Validation has no picture bytes to compare it
// with, so its form is what counts here.
const std::string kDigest(64, 'a');

// The one picture is named in two languages but listed once. This base must itself pass for
// release 2.1.0, or a case would fail on another rule than the one it changes.
OJson valid_guide() {
  return OJson{
      {"schemaVersion", 1},
      {"version", 3},
      {"release", "2.1.0"},
      {"chapters", OJson::array({{{"id", "start"},
                                  {"blocks", OJson::array({{{"type", "figure"},
                                                            {"figure", {{"src", {{"en", "img/a.svg"}, {"si", "img/a.svg"}}}}}}})}}})},
      {"images", {{"img/a.svg", kDigest}}},
  };
}

std::string with(const std::function<void(OJson&)>& change) {
  OJson g = valid_guide();
  change(g);
  return g.dump();
}

TEST(ValidateGuideJson, FirstFailingRuleGivesItsText) {
  struct Case {
    std::string body;
    std::string error;
  };
  OJson many = OJson::object();
  // These 401 paths are well formed, p0 to p400. The case that uses them also drops img/a.svg,
  // which the figure still names, so the count has to be checked before the figures.
  for (int i = 0; i < 401; ++i) many["img/p" + std::to_string(i) + ".svg"] = kDigest;
  // A wrong type gets the same text as a missing value: a schemaVersion of "1" or 1.5 reads as
  // none, while the integer 2 is recognised and named as unsupported. Case matters in picture
  // names, so .SVG is refused, and quotes and backslashes in a bad path come back escaped.
  const Case cases[] = {
      {"{\"schemaVersion\":1,", "guide.json is not valid JSON"},
      {"[]", "guide.json has no schemaVersion"},
      {with([](OJson& g) { g["schemaVersion"] = "1"; }), "guide.json has no schemaVersion"},
      {with([](OJson& g) { g["schemaVersion"] = 1.5; }), "guide.json has no schemaVersion"},
      {with([](OJson& g) { g["schemaVersion"] = 2; }), "guide.json schemaVersion 2 is not supported"},
      {with([](OJson& g) { g["version"] = 0; }), "guide.json has no valid version"},
      {with([](OJson& g) { g["version"] = "3"; }), "guide.json has no valid version"},
      {with([](OJson& g) { g.erase("release"); }), "guide.json has no release"},
      {with([](OJson& g) { g["release"] = 2.1; }), "guide.json has no release"},
      {with([](OJson& g) { g["release"] = "2"; }), "guide.json has a bad release"},
      {with([](OJson& g) { g["release"] = "two.one"; }), "guide.json has a bad release"},
      {with([](OJson& g) { g["release"] = "2.2.0"; }), "guide.json is for Vesk 2.2.0 (newer than this app)"},
      {with([](OJson& g) { g["release"] = "3.0"; }), "guide.json is for Vesk 3.0 (newer than this app)"},
      {with([](OJson& g) { g["chapters"] = OJson::array(); }), "guide.json has no chapters"},
      {with([](OJson& g) { g["chapters"] = OJson::object(); }), "guide.json has no chapters"},
      {with([](OJson& g) { g.erase("images"); }), "guide.json has no images list"},
      {with([](OJson& g) { g["images"] = OJson::array(); }), "guide.json has no images list"},
      {with([&](OJson& g) { g["images"] = many; }), "guide.json lists too many images"},
      {with([](OJson& g) { g["images"]["img/sub/a.svg"] = kDigest; }), "guide.json: bad image path \"img/sub/a.svg\""},
      {with([](OJson& g) { g["images"]["img/.a.svg"] = kDigest; }), "guide.json: bad image path \"img/.a.svg\""},
      {with([](OJson& g) { g["images"]["img/a.SVG"] = kDigest; }), "guide.json: bad image path \"img/a.SVG\""},
      {with([](OJson& g) { g["images"]["pic/a.svg"] = kDigest; }), "guide.json: bad image path \"pic/a.svg\""},
      {with([](OJson& g) { g["images"]["img/../../x.svg"] = kDigest; }), "guide.json: bad image path \"img/../../x.svg\""},
      {with([](OJson& g) { g["images"]["img/.svg"] = kDigest; }), "guide.json: bad image path \"img/.svg\""},
      {with([](OJson& g) { g["images"]["img/" + std::string(101, 'n') + ".svg"] = kDigest; }),
       "guide.json: bad image path \"img/" + std::string(101, 'n') + ".svg\""},
      {with([](OJson& g) { g["images"]["img/a\"\\b.svg"] = kDigest; }), "guide.json: bad image path \"img/a\\\"\\\\b.svg\""},
      {with([](OJson& g) { g["images"]["img/a.svg"] = std::string(64, 'A'); }), "guide.json: bad SHA-256 for img/a.svg"},
      {with([](OJson& g) { g["images"]["img/a.svg"] = std::string(63, 'a'); }), "guide.json: bad SHA-256 for img/a.svg"},
      {with([](OJson& g) { g["chapters"][0]["blocks"][0]["figure"]["src"]["ta"] = "img/b.svg"; }),
       "guide.json: picture img/b.svg is not in the images list"},
      {with([](OJson& g) { g["chapters"][0]["blocks"][0]["figure"]["src"]["ta"] = 7; }),
       "guide.json: picture <not a path> is not in the images list"},
      // The path rule comes before the figures.
      {with([](OJson& g) {
         g["images"]["img/x/y.svg"] = kDigest;
         g["chapters"][0]["blocks"][0]["figure"]["src"]["ta"] = "img/b.svg";
       }),
       "guide.json: bad image path \"img/x/y.svg\""},
  };
  for (const Case& c : cases) {
    auto r = validate_guide_json(c.body, "2.1.0");
    ASSERT_FALSE(r) << c.error;
    EXPECT_EQ(r.error(), c.error);
  }
}

TEST(ValidateGuideJson, AcceptsAndAnswersTheEnvelope) {
  auto r = validate_guide_json(with([](OJson& g) {
                                 // The padded 2.1.7 passes, since blanks around it are ignored
                                 // when it is read, yet the result returns the text untrimmed.
                                 g["release"] = " 2.1.7 ";
                                 // 100 characters between img/ and .svg are accepted; the failing
                                 // table has 101.
                                 g["images"]["img/" + std::string(100, 'n') + ".svg"] = kDigest;
                                 g["images"]["img/b_c-d.9.svg"] = std::string(64, 'f');
                                 g["extra"] = {{"kept", true}};
                               }),
                               "2.1.0");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().release, " 2.1.7 ");
  EXPECT_EQ(r.value().version, 3);
  ASSERT_EQ(r.value().pictures.size(), 3u);
  EXPECT_EQ(r.value().pictures[0].first, "img/a.svg");
  // Sorting by name would put this path second, before the long run of n, so third place shows
  // that nothing was sorted.
  EXPECT_EQ(r.value().pictures[2].first, "img/b_c-d.9.svg");  // document order
  // A figure whose "src" is not an object names no picture.
  EXPECT_TRUE(validate_guide_json(with([](OJson& g) { g["chapters"][0]["figure"] = {{"src", "img/zz.svg"}}; }), "2.1.0"));
  // The app release's patch is ignored; a bad app release is a bad release.
  EXPECT_TRUE(validate_guide_json(with([](OJson& g) { g["release"] = "2.1.99"; }), "2.1.0"));
  EXPECT_EQ(validate_guide_json(valid_guide().dump(), "2.x").error(), "guide.json has a bad release");
}

TEST(ValidateGuideJson, DeeplyNestedChaptersAreWalkedWithoutRecursion) {
  // A walker that called itself would need 200000 stack frames here and could overflow the stack.
  constexpr int kDepth = 200000;
  std::string chapters;
  for (int i = 0; i < kDepth; ++i) chapters += "[";
  chapters += "{\"figure\":{\"src\":{\"en\":\"img/deep.svg\"}}}";
  for (int i = 0; i < kDepth; ++i) chapters += "]";
  // The text is joined by hand because dumping a tree this deep would itself recurse. The
  // innermost figure names an unlisted picture, so its error proves that the walk got to the
  // bottom.
  const std::string body = "{\"schemaVersion\":1,\"version\":3,\"release\":\"2.1.0\",\"chapters\":[" + chapters +
                           "],\"images\":{\"img/a.svg\":\"" + kDigest + "\"}}";
  auto r = validate_guide_json(body, "2.1.0");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "guide.json: picture img/deep.svg is not in the images list");
}

TEST(CollectFigureSources, DepthFirstInDocumentOrder) {
  const auto doc = JsonTree::parse(R"([
    {"blocks": [{"figure": {"src": {"en": "img/a.svg"}}}, {"figure": {"src": {"en": "img/first.svg"}}}]},
    {"figure": {"src": {"en": "img/second.svg"}}}
  ])");
  ASSERT_TRUE(doc);
  const JsonTree::Node& chapters = doc->root();
  // The search returns the first picture that is not listed. With a.svg listed it finds first.svg,
  // which lies deeper than second.svg but earlier in the text, so a breadth-first walk would fail
  // here. Listing more pictures moves the answer on until nothing is left and it is nullopt.
  const std::vector<std::pair<std::string, std::string>> listed = {{"img/a.svg", kDigest}};
  EXPECT_EQ(collect_figure_sources(*doc, chapters, listed), "img/first.svg");
  EXPECT_EQ(collect_figure_sources(*doc, chapters, {{"img/a.svg", kDigest}, {"img/first.svg", kDigest}}), "img/second.svg");
  EXPECT_EQ(collect_figure_sources(*doc, chapters,
                                   {{"img/a.svg", kDigest}, {"img/first.svg", kDigest}, {"img/second.svg", kDigest}}),
            std::nullopt);
}

TEST(ReleaseNumbers, ParseAndCompare) {
  // In v3 a missing patch becomes 0 and a fourth part is ignored. mm does not look past the second
  // dot, so 2.1.x gives 2 and 1 although v3 refuses it. Blanks around the text are dropped, but
  // one inside, as in "2. 1", makes both nullopt.
  struct Case {
    const char* text;
    std::optional<Version3> v3;
    std::optional<std::pair<std::int64_t, std::int64_t>> mm;
  };
  using MM = std::pair<std::int64_t, std::int64_t>;
  const Case cases[] = {
      {"2.1.0", Version3{2, 1, 0}, MM{2, 1}},
      {"2.1", Version3{2, 1, 0}, MM{2, 1}},
      {" 2.1.7\n", Version3{2, 1, 7}, MM{2, 1}},
      {"2.1.7.9", Version3{2, 1, 7}, MM{2, 1}},
      {"2.1.x", std::nullopt, MM{2, 1}},
      {"2.1.", std::nullopt, MM{2, 1}},
      {"2", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"2.x", std::nullopt, std::nullopt},
      {"-2.1", std::nullopt, std::nullopt},
      {"2. 1", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_version3(c.text), c.v3) << c.text;
    EXPECT_EQ(parse_major_minor(c.text), c.mm) << c.text;
  }
  EXPECT_LT(*parse_version3("2.0.9"), *parse_version3("2.1.0"));
  EXPECT_GT(*parse_version3("2.1.7"), *parse_version3("2.1"));
  // Parts compare as numbers: as text, 10.0 would sort before 9.99.99.
  EXPECT_GT(*parse_version3("10.0"), *parse_version3("9.99.99"));
}

}  // namespace
}  // namespace vesk
