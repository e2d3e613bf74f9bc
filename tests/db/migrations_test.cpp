/*
 * Checks two migrations of old settings: a plain PIN becomes an Argon2id hash, and JSON lists of
 * payees and vouchers move into tables of their own. Each test writes old keys into a fresh
 * database, runs one migration and looks at both the new data and the keys left behind. Values
 * that cannot be read are stored under a key ending in "_unreadable" and reported, so nothing is
 * lost silently. The list migration is undone as a whole on failure, while the PIN migration keeps
 * a hash it has already stored.
 */
#include "db/migrations.h"

#include <argon2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/open_database.h"
#include "db/schema.h"
#include "db/settings_store.h"
#include "support/temp_dir.h"

namespace vesk {
namespace {

using Json = nlohmann::json;

// GoogleTest builds a new fixture object for each test, so every test gets its own directory and
// an empty database with the full schema.
class MigrationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = open_database(dir_ / "vesk.sqlite");
    ASSERT_TRUE(opened.ok()) << opened.error();
    db_.emplace(std::move(opened.value()));
    auto schema = create_schema(*db_);
    ASSERT_TRUE(schema.ok()) << schema.error();
  }

  Db& db() { return *db_; }

  void put(const std::string& key, const std::string& value) {
    auto r = upsert_setting(db(), key, value);
    ASSERT_TRUE(r.ok()) << r.error();
  }
  std::optional<std::string> setting(const std::string& key) { return read_setting(db(), key); }

  // Returns the first column as text. A function with a return value cannot use ASSERT, so a
  // failure is recorded and an empty list returned.
  std::vector<std::string> column(const std::string& sql) {
    auto stmt = db_prepare(db(), sql);
    EXPECT_TRUE(stmt.ok()) << stmt.error();
    if (!stmt) return {};
    auto rows = collect_text_column(stmt.value());
    EXPECT_TRUE(rows.ok()) << rows.error();
    return rows ? rows.value() : std::vector<std::string>{};
  }

  void exec(const std::string& sql) {
    auto r = db_execute_batch(db(), sql);
    ASSERT_TRUE(r.ok()) << r.error();
  }

  // Declared before db_ because members are destroyed in reverse order: the connection closes
  // before the directory object goes.
  test::TempDir dir_;
  std::optional<Db> db_;
};

// Asks the Argon2 library directly. The encoded text carries its own salt and cost settings, so
// only the PIN is needed besides.
bool verifies(const std::string& phc, const std::string& pin) {
  return argon2id_verify(phc.c_str(), pin.data(), pin.size()) == ARGON2_OK;
}

TEST_F(MigrationsTest, LegacyFourDigitPinIsHashedTrimmedAndMarked) {
  // With both keys present, master_pin supplies the hash, without its blanks. Both plain keys are
  // deleted, including the one that was not used.
  put("master_pin", " 1234 ");
  put("master_admin_pin", "999999");
  ASSERT_TRUE(migrate_legacy_pin(db()).ok());
  auto hash = setting("master_pin_hash");
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->size(), 97u);
  EXPECT_TRUE(verifies(*hash, "1234"));
  // The mark records that the stored PIN has the old four-digit length; the six-digit PIN in the
  // next test gets none.
  EXPECT_EQ(setting("master_pin_legacy"), "1");
  EXPECT_EQ(setting("master_pin"), std::nullopt);
  EXPECT_EQ(setting("master_admin_pin"), std::nullopt);
}

TEST_F(MigrationsTest, LegacySixDigitAdminPinIsHashedWithoutMark) {
  // A blank master_pin counts as absent, so the admin PIN is used instead.
  put("master_pin", "   ");
  put("master_admin_pin", "246810");
  ASSERT_TRUE(migrate_legacy_pin(db()).ok());
  auto hash = setting("master_pin_hash");
  ASSERT_TRUE(hash);
  EXPECT_TRUE(verifies(*hash, "246810"));
  EXPECT_EQ(setting("master_pin_legacy"), std::nullopt);
  EXPECT_EQ(column("SELECT key FROM settings ORDER BY key"), std::vector<std::string>{"master_pin_hash"});
}

TEST_F(MigrationsTest, ExistingHashWinsOverALegacyPin) {
  // Not a usable hash, only a text that must come through unchanged. The old PIN is deleted
  // without being hashed or marked.
  put("master_pin_hash", "$argon2id$existing");
  put("master_admin_pin", "1234");
  ASSERT_TRUE(migrate_legacy_pin(db()).ok());
  EXPECT_EQ(setting("master_pin_hash"), "$argon2id$existing");
  EXPECT_EQ(setting("master_admin_pin"), std::nullopt);
  EXPECT_EQ(setting("master_pin_legacy"), std::nullopt);
}

TEST_F(MigrationsTest, FailedDeleteKeepsTheStoredHash) {
  put("master_pin", "123456");
  exec(
      "CREATE TRIGGER keep_pin BEFORE DELETE ON settings WHEN old.key = 'master_pin' "
      "BEGIN SELECT RAISE(ABORT, 'pin key is kept'); END;");
  auto r = migrate_legacy_pin(db());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "pin key is kept");
  // The hash is written before the plain PIN is deleted, and a failed delete does not undo it. At
  // no point is the PIN stored in neither form.
  EXPECT_TRUE(setting("master_pin_hash"));
  EXPECT_EQ(setting("master_pin"), "123456");
}

TEST_F(MigrationsTest, NothingToMoveLeavesNoTrace) {
  auto kept = migrate_legacy_payees_vouchers(db());
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_TRUE(kept.value().empty());
  EXPECT_TRUE(column("SELECT key FROM settings").empty());
}

TEST_F(MigrationsTest, PayeeListKeepsNamesAndSkipsTheRest) {
  // Blanks are trimmed, an object gives its "name" and 42 becomes "42". The last "alpha" repeats
  // "Alpha" apart from case. Entries without a usable name are skipped and do not make the list
  // unreadable.
  put("saved_payees", R"([" Alpha ", {"name": "Beta"}, 42, null, "", {"id": 3}, true, [], {"name": 7}, "alpha"])");
  auto kept = migrate_legacy_payees_vouchers(db());
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_TRUE(kept.value().empty());
  EXPECT_EQ(column("SELECT name FROM saved_payees ORDER BY id"), (std::vector<std::string>{"Alpha", "Beta", "42"}));
  EXPECT_EQ(setting("saved_payees"), std::nullopt);
}

TEST_F(MigrationsTest, UnreadableValuesAreKeptAndListed) {
  put("saved_payees", R"(["Gamma"])");
  put("deleted_payees", "Delta, Epsilon");
  // Only entry 12 has a numeric key and an object as its value, so it moves to the table while "x"
  // and "13" are set aside.
  put("saved_vouchers", R"({"12": {"vchNo": "V-12", "amount": 5}, "x": {}, "13": 5})");
  auto kept = migrate_legacy_payees_vouchers(db());
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_EQ(kept.value(), (std::vector<std::string>{"deleted_payees", "saved_vouchers"}));
  EXPECT_EQ(kept_keys_text(kept.value()), R"(["deleted_payees", "saved_vouchers"])");

  EXPECT_EQ(column("SELECT name FROM saved_payees"), std::vector<std::string>{"Gamma"});
  EXPECT_TRUE(column("SELECT name FROM deleted_payees").empty());
  EXPECT_EQ(column("SELECT cheque_id || ':' || vch_no FROM vouchers"), std::vector<std::string>{"12:V-12"});
  EXPECT_EQ(setting("deleted_payees_unreadable"), "Delta, Epsilon");
  // Just the entries that failed are kept, serialized again with sorted keys. The payee text above
  // could not be parsed at all and is kept whole.
  EXPECT_EQ(setting("saved_vouchers_unreadable"), R"({"13":5,"x":{}})");
  for (const char* key : {"saved_payees", "deleted_payees", "saved_vouchers"}) {
    EXPECT_EQ(setting(key), std::nullopt) << key;
  }
}

TEST_F(MigrationsTest, BlankOrNonArrayValues) {
  struct Case {
    const char* key;
    const char* value;
    std::vector<std::string> kept;
  } cases[] = {
      {"saved_payees", "   ", {}},
      {"saved_payees", R"({"name": "Alpha"})", {"saved_payees"}},
      {"deleted_payees", R"("Zeta")", {"deleted_payees"}},
      {"saved_vouchers", "[1, 2]", {"saved_vouchers"}},
      {"saved_vouchers", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Removes what the previous case left, such as its "_unreadable" row, which would otherwise
    // satisfy or upset the checks below.
    exec("DELETE FROM settings");
    put(c.key, c.value);
    auto kept = migrate_legacy_payees_vouchers(db());
    ASSERT_TRUE(kept.ok()) << kept.error();
    EXPECT_EQ(kept.value(), c.kept);
    EXPECT_EQ(setting(c.key), std::nullopt);
    EXPECT_EQ(setting(std::string(c.key) + "_unreadable"),
              c.kept.empty() ? std::nullopt : std::optional<std::string>(c.value));
  }
}

TEST_F(MigrationsTest, AFailureRollsEverythingBack) {
  put("saved_payees", R"(["Alpha"])");
  put("deleted_payees", R"(["Beta"])");
  // Only inserts into deleted_payees fail, so the empty saved_payees table checked below shows
  // that one list's failure undoes the other too.
  exec("CREATE TRIGGER no_deleted BEFORE INSERT ON deleted_payees BEGIN SELECT RAISE(ABORT, 'table is full'); END;");
  auto kept = migrate_legacy_payees_vouchers(db());
  ASSERT_FALSE(kept.ok());
  EXPECT_EQ(kept.error(), "table is full");
  EXPECT_TRUE(column("SELECT name FROM saved_payees").empty());
  EXPECT_EQ(setting("saved_payees"), R"(["Alpha"])");
  EXPECT_EQ(setting("deleted_payees"), R"(["Beta"])");
}

}  // namespace
}  // namespace vesk
