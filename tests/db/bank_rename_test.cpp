/*
 * Tests the renaming of "AXIX Bank" to "AXIS Bank" in cheque rows and stored settings.
 * rename_bank_keys works on one JSON object and matches names exactly, whereas migrate_bank_names
 * ignores case and surrounding blanks for cheques and for default_bank. The migration reports rows
 * updated, rows kept under the old name and settings rewritten. It must be repeatable, leave
 * values it can't interpret exactly as stored, and undo everything if one write fails.
 */
#include "db/bank_rename.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/settings_store.h"
#include "db/temp_db.h"

namespace vesk {
namespace {

using nlohmann::json;
using testing::TempDb;

// Returns void because ASSERT_TRUE leaves the function with a bare return. Such a failure ends
// only this helper, not the calling test.
void add_cheque(Db& db, int64_t id, const std::string& bank, const std::string& number) {
  auto r = db_execute(db,
                      "INSERT INTO cheques (id, issue_date, payee, bank, cheque_no, amount, created_at) "
                      "VALUES (?1, '2025-01-01', 'Payee', ?2, ?3, 100, '2025-01-01T10:00:00+05:30')",
                      {id, bank, number});
  ASSERT_TRUE(r.ok()) << r.error();
}

// The row must exist: the result of the step is ignored, and value() on a missing text would
// throw.
std::string bank_of(Db& db, int64_t id) {
  auto st = db_prepare(db, "SELECT bank FROM cheques WHERE id = ?1");
  (void)st.value().bind({id});
  (void)st.value().step();
  return st.value().column_text(0).value();
}

TEST(RenameBankKeys, ExactNamesOnlyAndTheNewNameWins) {
  struct Case {
    const char* in;
    const char* out;
    bool changed;
  };
  // In the second case both names are present: the old entry's 1 is dropped and the 2 already
  // under the new name stays. Other case or a leading blank makes a different key, which is left
  // alone.
  const Case cases[] = {
      {R"({"AXIX Bank": 1, "Other": 2})", R"({"AXIS Bank": 1, "Other": 2})", true},
      {R"({"AXIX Bank": 1, "AXIS Bank": 2})", R"({"AXIS Bank": 2})", true},
      {R"({"axix bank": 1})", R"({"axix bank": 1})", false},
      {R"({" AXIX Bank": 1})", R"({" AXIX Bank": 1})", false},
      {R"({})", R"({})", false},
  };
  for (const auto& c : cases) {
    json object = json::parse(c.in);
    EXPECT_EQ(rename_bank_keys(object), c.changed) << c.in;
    EXPECT_EQ(object, json::parse(c.out)) << c.in;
  }
}

TEST(MigrateBankNames, RenamesChequesIgnoringCaseAndBlanks) {
  TempDb t;
  add_cheque(t.db, 1, "  axix BANK ", "100");
  add_cheque(t.db, 2, "AXIX Bank", "N/A");
  add_cheque(t.db, 3, "People's Bank", "100");
  auto r = migrate_bank_names(t.db);
  ASSERT_TRUE(r.ok()) << r.error();
  // Cheques 1 and 2 count as updated although they were spelt differently. Cheque 3 shares number
  // "100" with cheque 1 but belongs to another bank, so it causes no conflict.
  EXPECT_EQ(r.value().updated, 2);
  EXPECT_EQ(r.value().kept, 0);
  EXPECT_TRUE(r.value().keys.empty());
  EXPECT_EQ(bank_of(t.db, 1), "AXIS Bank");
  EXPECT_EQ(bank_of(t.db, 2), "AXIS Bank");
  EXPECT_EQ(bank_of(t.db, 3), "People's Bank");
}

TEST(MigrateBankNames, NumberAlreadyUsedUnderTheNewNameKeepsTheOldName) {
  TempDb t;
  add_cheque(t.db, 1, "AXIX Bank", "000123");
  add_cheque(t.db, 2, "AXIS Bank", "000123");
  add_cheque(t.db, 3, "AXIX Bank", "000124");
  // Cheque 1 would collide with cheque 2, which already holds 000123 under the new name, so it is
  // kept; cheque 3 is free to change. The first run gives updated 1 and kept 1, the second updated
  // 0 and kept 1.
  for (int run = 0; run < 2; ++run) {
    auto r = migrate_bank_names(t.db);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value().updated, run == 0 ? 1 : 0);
    EXPECT_EQ(r.value().kept, 1);  // counted again on every run
  }
  EXPECT_EQ(bank_of(t.db, 1), "AXIX Bank");
  EXPECT_EQ(bank_of(t.db, 3), "AXIS Bank");
}

TEST(MigrateBankNames, RewritesBankKeyedSettingsInOrder) {
  TempDb t;
  ASSERT_TRUE(put_setting(t.db, "saved_layouts", R"({"AXIX Bank": {"old": true}, "AXIS Bank": {"new": true}})").ok());
  // The lower-case key is not an exact match, so this setting must be missing from the reported
  // keys and keep its original spacing.
  ASSERT_TRUE(put_setting(t.db, "bank_cheque_numbers", R"({"axix bank": "000010"})").ok());
  ASSERT_TRUE(put_setting(t.db, "bank_defaults_in_use", R"({"AXIX Bank": {"z": 1, "a": [ 1, 2 ]}})").ok());
  ASSERT_TRUE(put_setting(t.db, "remote_bank_state", R"({"applied": {"AXIX Bank": 3}, "version": 2})").ok());
  ASSERT_TRUE(put_setting(t.db, "default_bank", " aXiX bank\t").ok());

  auto r = migrate_bank_names(t.db);
  ASSERT_TRUE(r.ok()) << r.error();
  // Keys are reported in a fixed order, and only for settings that really changed.
  EXPECT_EQ(r.value().keys,
            (std::vector<std::string>{"saved_layouts", "bank_defaults_in_use", "remote_bank_state", "default_bank"}));
  EXPECT_EQ(read_setting(t.db, "saved_layouts"), R"({"AXIS Bank":{"new":true}})");
  EXPECT_EQ(read_setting(t.db, "bank_cheque_numbers"), R"({"axix bank": "000010"})");
  // A rewritten value is parsed and written out again: blanks disappear and members are sorted, so
  // "z", "a" comes back as "a", "z". Only the text of changed settings may alter like this.
  EXPECT_EQ(read_setting(t.db, "bank_defaults_in_use"), R"({"AXIS Bank":{"a":[1,2],"z":1}})");
  EXPECT_EQ(read_setting(t.db, "remote_bank_state"), R"({"applied":{"AXIS Bank":3},"version":2})");
  EXPECT_EQ(read_setting(t.db, "default_bank"), "AXIS Bank");

  // A second run finds nothing left to do.
  auto again = migrate_bank_names(t.db);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again.value().keys.empty());
  EXPECT_EQ(again.value().updated, 0);
  EXPECT_EQ(again.value().kept, 0);
}

TEST(MigrateBankNames, OddlyShapedValuesAreLeftAlone) {
  TempDb t;
  // Each value mentions the old name where it must not be replaced: in broken JSON, as an array
  // element, as a plain string where an object is expected, and as the start of a longer bank
  // name.
  const std::vector<std::pair<const char*, const char*>> values = {
      {"saved_layouts", "not json {"},
      {"bank_cheque_numbers", R"(["AXIX Bank"])"},
      {"remote_bank_state", R"({"applied": ["AXIX Bank"], "undone": "AXIX Bank"})"},
      {"default_bank", "AXIX Bank Ltd"},
  };
  for (const auto& [key, value] : values) ASSERT_TRUE(put_setting(t.db, key, value).ok());
  auto r = migrate_bank_names(t.db);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value().keys.empty());
  // Compared as text, so even a harmless reformatting would fail.
  for (const auto& [key, value] : values) EXPECT_EQ(read_setting(t.db, key), value) << key;
}

TEST(MigrateBankNames, ValuesNestedTooDeepToUseAreLeftAlone) {
  TempDb t;
  const std::string deep(100000, '[');
  // The second value closes all its brackets and is valid JSON, so its depth alone is what stops
  // it; the other two are cut off as well. None of them may make the whole migration fail.
  const std::vector<std::pair<const char*, std::string>> values = {
      {"saved_layouts", R"({"AXIX Bank": )" + deep},
      {"bank_cheque_numbers", R"({"AXIX Bank": )" + deep + std::string(100000, ']') + "}"},
      {"remote_bank_state", R"({"applied": {"AXIX Bank": )" + deep + "}}"},
  };
  for (const auto& [key, value] : values) ASSERT_TRUE(put_setting(t.db, key, value).ok());
  auto r = migrate_bank_names(t.db);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r.value().keys.empty());
  for (const auto& [key, value] : values) EXPECT_EQ(read_setting(t.db, key), value) << key;
}

TEST(MigrateBankNames, UndoneAloneIsRewritten) {
  TempDb t;
  // With no "applied" member present, "undone" must still be renamed: the two are handled
  // independently.
  ASSERT_TRUE(put_setting(t.db, "remote_bank_state", R"({"undone": {"AXIX Bank": {}}})").ok());
  auto r = migrate_bank_names(t.db);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().keys, std::vector<std::string>{"remote_bank_state"});
  EXPECT_EQ(read_setting(t.db, "remote_bank_state"), R"({"undone":{"AXIS Bank":{}}})");
}

TEST(MigrateBankNames, AFailureRollsEverythingBack) {
  TempDb t;
  add_cheque(t.db, 1, "AXIX Bank", "1");
  ASSERT_TRUE(put_setting(t.db, "saved_layouts", R"({"AXIX Bank": 1})").ok());
  // Writing a setting fails after the cheques were renamed.
  ASSERT_TRUE(db_execute_batch(t.db,
                               "CREATE TRIGGER no_writes BEFORE UPDATE ON settings "
                               "BEGIN SELECT RAISE(ABORT, 'settings are read-only'); END;")
                  .ok());
  // The trigger fires on updates, so rewriting the stored saved_layouts row aborts the migration,
  // and the trigger's own message comes through as the error.
  auto r = migrate_bank_names(t.db);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "settings are read-only");
  // The cheque has its old name back, so cheques and settings are changed in one transaction or
  // not at all.
  EXPECT_EQ(bank_of(t.db, 1), "AXIX Bank");
  EXPECT_EQ(read_setting(t.db, "saved_layouts"), R"({"AXIX Bank": 1})");
  // The connection is usable again: no transaction was left open.
  EXPECT_TRUE(Transaction::begin_deferred(t.db).ok());
}

}  // namespace
}  // namespace vesk
