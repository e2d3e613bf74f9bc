/*
 * Checks the key rules and the read and write functions of the settings table. Two key tests need
 * no database, and the others use a TempDb, once without tables to provoke errors. The main
 * contrast is between the two readers: read_setting turns every failure tested here into nullopt,
 * while get_setting keeps "no such key" apart from a database error.
 */
#include "db/settings_store.h"

#include <gtest/gtest.h>

#include "db/temp_db.h"

namespace vesk {
namespace {

using testing::TempDb;

TEST(SettingsKeys, TableBackedKeysAreTrimmedAndCaseFolded) {
  struct Case {
    const char* key;
    bool table_backed;
  };
  // The no-break space \xC2\xA0 is trimmed too, but a blank inside the key isn't removed, so
  // "saved payees" doesn't match.
  const Case cases[] = {
      {"saved_payees", true},           {"  SAVED_Payees \t", true}, {"SAVED_VOUCHERS", true}, {"deleted_payees", true},
      {"\xC2\xA0saved_vouchers", true}, {"saved_payee", false},      {"saved payees", false},  {"app_theme", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_table_backed_key(c.key), c.table_backed) << c.key;
}

TEST(SettingsKeys, AllowListIsExact) {
  for (auto key : kPageSettingKeys) EXPECT_TRUE(is_allowed_setting_key(key)) << key;
  // Unlike the table-backed check, this one neither trims nor folds case, and the PIN hash and
  // last-run version are refused even when spelled exactly.
  for (const char* key : {"App_theme", " app_theme", "app_theme ", "master_pin_hash", "last_run_version", ""}) {
    EXPECT_FALSE(is_allowed_setting_key(key)) << key;
  }
}

TEST(SettingsStore, MissingKeyAndMissingTable) {
  TempDb t;
  EXPECT_EQ(read_setting(t.db, "nothing"), std::nullopt);
  auto got = get_setting(t.db, "nothing");
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got.value(), std::nullopt);
  // Deleting a key that isn't there counts as success.
  EXPECT_TRUE(delete_setting(t.db, "nothing").ok());

  // Without the schema there is no settings table, so each call below meets a real database error.
  TempDb bare(false);
  EXPECT_EQ(read_setting(bare.db, "k"), std::nullopt);
  auto failed = get_setting(bare.db, "k");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "no such table: settings");
  EXPECT_FALSE(put_setting(bare.db, "k", "v").ok());
  EXPECT_FALSE(upsert_setting(bare.db, "k", "v").ok());
}

TEST(SettingsStore, EachUpsertFormReplacesTheValue) {
  TempDb t;
  // put_setting returns the number of rows changed, which is 1 for the first insert and also for
  // the replacement.
  ASSERT_EQ(put_setting(t.db, "a", "1").value(), 1);
  ASSERT_EQ(put_setting(t.db, "a", "2").value(), 1);
  ASSERT_TRUE(upsert_setting(t.db, "b", "1").ok());
  ASSERT_TRUE(upsert_setting(t.db, "b", "2").ok());
  EXPECT_EQ(read_setting(t.db, "a"), "2");
  EXPECT_EQ(get_setting(t.db, "b").value(), "2");
  auto rows = db_prepare(t.db, "SELECT key FROM settings ORDER BY key");
  EXPECT_EQ(collect_text_column(rows.value()).value(), (std::vector<std::string>{"a", "b"}));

  ASSERT_TRUE(delete_setting(t.db, "a").ok());
  EXPECT_EQ(read_setting(t.db, "a"), std::nullopt);
}

TEST(SettingsStore, ValueThatIsNotText) {
  TempDb t;
  // X'35' is a blob holding the byte of the character "5". SQLite doesn't convert blobs to text
  // when storing them, so the reader meets a value of the wrong type.
  ASSERT_TRUE(db_execute_batch(t.db, "INSERT INTO settings VALUES ('n', X'35')").ok());
  EXPECT_EQ(read_setting(t.db, "n"), std::nullopt);
  auto got = get_setting(t.db, "n");
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error(), "column 0 has type blob, expected text");
}

}  // namespace
}  // namespace vesk
