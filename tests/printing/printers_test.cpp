/*
 * Checks the printer list and the opening of a printer's settings without a real print system.
 * ScopedLister puts a FakeLister in place for the whole process, and both list_windows_printers
 * and open_printer_preferences then get their printers from it, so it must exist before they are
 * called. StarterSpy takes the place of the program start: it records the call and returns the
 * outcome the test has set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/printers.h"
#include "printing/printer_preferences.h"

namespace vesk {
namespace {

class FakeLister : public PrinterLister {
 public:
  explicit FakeLister(Result<PrinterListing> listing) : listing_(std::move(listing)) {}
  // Returns a copy, so the fake gives the same answer however often it is asked.
  Result<PrinterListing> read_printers() override { return listing_; }

 private:
  Result<PrinterListing> listing_;
};

// Installs a fake for one test and takes it away again.
struct ScopedLister {
  explicit ScopedLister(Result<PrinterListing> listing) {
    set_printer_lister(std::make_shared<FakeLister>(std::move(listing)));
  }
  // Also runs when a failed ASSERT leaves the test early, so the fake cannot reach the next test.
  ~ScopedLister() { set_printer_lister(nullptr); }
};

std::vector<std::string> names_of(const std::vector<PrinterInfo>& list) {
  std::vector<std::string> out;
  // The '*' lets a single comparison cover both the order and the default mark.
  for (const auto& p : list) out.push_back(p.name + (p.is_default ? "*" : ""));
  return out;
}

TEST(PrinterList, OrdersDefaultFirstThenPlainByteOrder) {
  struct Case {
    std::vector<std::string> reported;
    std::string default_name;
    std::vector<std::string> expected;  // '*' marks the default
  };
  // Byte order puts capitals before small letters, so "brother" would come last if it were not the
  // default.
  const std::vector<Case> cases = {
      {{"Zebra", "brother", "Canon"}, "brother", {"brother*", "Canon", "Zebra"}},
      {{"Zebra", "brother", "Canon"}, "Canon", {"Canon*", "Zebra", "brother"}},
      {{"b", "Zebra", "a"}, "", {"Zebra", "a", "b"}},
      // A prefix sorts first; bytes above 0x7F (UTF-8) sort after ASCII.
      {{"Canon MX", "\xC3\x89pson", "Canon"}, "", {"Canon", "Canon MX", "\xC3\x89pson"}},
      // A default name that names no printer marks nothing.
      {{"HP", "Epson"}, "Gone", {"Epson", "HP"}},
      {{}, "", {}},
  };
  for (const auto& c : cases) {
    ScopedLister fake(PrinterListing{c.reported, c.default_name});
    auto list = list_windows_printers();
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(names_of(list.value()), c.expected) << "default " << c.default_name;
  }
}

TEST(PrinterList, EqualNamesKeepTheReportedOrder) {
  // Two queues can only share a name across schedulers; the list must not shuffle them.
  auto list = order_printers(PrinterListing{{"Same", "A", "Same"}, ""});
  // Equal names are not merged: three go in and three come out.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "A");
  EXPECT_EQ(list[1].name, "Same");
  EXPECT_EQ(list[2].name, "Same");
}

TEST(PrinterList, ListerFailureIsTheAnswer) {
  ScopedLister fake(make_error("EnumPrinters failed: broken"));
  auto list = list_windows_printers();
  // A failure must stay an error, since an empty list would read as a computer with no printers.
  ASSERT_FALSE(list.ok());
  EXPECT_EQ(list.error(), "EnumPrinters failed: broken");
}

TEST(PrinterList, SerializesMembersInOrder) {
  EXPECT_EQ(serialize_printer_infos({}), "[]");
  EXPECT_EQ(serialize_printer_infos({{"Canon \"MX\"", true}, {"Zebra", false}}),
            R"([{"name":"Canon \"MX\"","isDefault":true},{"name":"Zebra","isDefault":false}])");
}

struct StarterSpy {
  int calls = 0;
  std::string program;
  std::vector<std::string> args;
  // Left unset this means success, so only the failure test has to fill it.
  Result<void> outcome;
  ProgramStarter starter() {
    // The function keeps a pointer to this spy, so the spy must outlive it.
    return [this](const std::string& p, const std::vector<std::string>& a) {
      ++calls;
      program = p;
      args = a;
      return outcome;
    };
  }
};

TEST(PrinterPreferences, NeedsTheExactInstalledName) {
  ScopedLister fake(PrinterListing{{"Canon MX 490", "Zebra"}, "Zebra"});
  // Differences in case or outer spaces and a mere prefix all fail to match. Zero calls show that
  // the name is looked up before anything is started.
  for (const std::string name : {"canon mx 490", "Canon MX 490 ", " Canon MX 490", "Canon", ""}) {
    StarterSpy spy;
    auto r = open_printer_preferences(name, spy.starter());
    ASSERT_FALSE(r.ok()) << name;
    EXPECT_EQ(r.error(), "ERR_PRINTER_NOT_FOUND") << name;
    EXPECT_EQ(spy.calls, 0) << name;
  }
}

TEST(PrinterPreferences, StartsTheSettingsToolWithTheNameAsOneArgument) {
  ScopedLister fake(PrinterListing{{"Canon MX 490; rm -rf", "Zebra"}, ""});
  StarterSpy spy;
  auto r = open_printer_preferences("Canon MX 490; rm -rf", spy.starter());
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(spy.calls, 1);
  EXPECT_EQ(spy.program, "dbus-send");
  ASSERT_FALSE(spy.args.empty());
  // The name follows "string:" inside one argument, so its semicolon and spaces remain plain text.
  // The count below makes sure it is passed only once.
  EXPECT_EQ(spy.args.back(), "string:Canon MX 490; rm -rf");
  EXPECT_EQ(std::count(spy.args.begin(), spy.args.end(), "string:Canon MX 490; rm -rf"), 1);
}

TEST(PrinterPreferences, StartFailureAndListFailureAreReported) {
  {
    ScopedLister fake(PrinterListing{{"Zebra"}, ""});
    StarterSpy spy;
    // A failed start gets the ERR_PRINTER_PREFS prefix, while a failed listing passes through
    // unchanged, so the two can be told apart.
    spy.outcome = make_error("No such file or directory");
    auto r = open_printer_preferences("Zebra", spy.starter());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "ERR_PRINTER_PREFS: No such file or directory");
  }
  {
    // The first block has ended by now, so its fake is gone before this one is installed.
    ScopedLister fake(make_error("EnumPrinters failed: broken"));
    StarterSpy spy;
    auto r = open_printer_preferences("Zebra", spy.starter());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "EnumPrinters failed: broken");
    EXPECT_EQ(spy.calls, 0);
  }
}

}  // namespace
}  // namespace vesk
