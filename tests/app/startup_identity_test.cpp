/*
 * Checks that the installation id is derived from a machine id file and a user number, or else is
 * random and kept in the data folder.
 */
#include "app/startup_identity.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

bool is_id(const std::string& s) {
  return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(InstallationIdentifier, DerivedFromMachineAndUserAndStable) {
  test::TempDir dir;
  std::ofstream(dir / "machine-id") << "0123456789abcdef0123456789abcdef\n";
  // `missing` does not exist, so the next source is used. Bob has the same machine id and differs
  // only in the number.
  IdentitySources alice{{dir / "missing", dir / "machine-id"}, 1000};
  IdentitySources bob{{dir / "machine-id"}, 1001};

  const std::string id = installation_identifier(dir / "data", alice);
  EXPECT_TRUE(is_id(id)) << id;
  EXPECT_EQ(installation_identifier(dir / "data", alice), id);
  EXPECT_NE(installation_identifier(dir / "data", bob), id);
  EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos) << "the machine id is not shown as it is";
  // A derived id can be computed again, so nothing is stored.
  EXPECT_FALSE(fs::exists(dir / "data" / "installation-id"));

  std::ofstream(dir / "machine-id", std::ios::trunc) << "fedcba9876543210fedcba9876543210\n";
  EXPECT_NE(installation_identifier(dir / "data", alice), id);
}

TEST(InstallationIdentifier, WithoutMachineIdKeepsARandomOneInTheDataFolder) {
  test::TempDir dir;
  // Unusable content counts like an absent file.
  std::ofstream(dir / "machine-id") << "not a machine id\n";
  IdentitySources sources{{dir / "machine-id", dir / "absent"}, 1000};

  const std::string first = installation_identifier(dir.path(), sources);
  EXPECT_TRUE(is_id(first)) << first;
  EXPECT_TRUE(fs::exists(dir / "installation-id"));
  EXPECT_EQ(installation_identifier(dir.path(), sources), first);

  // The same sources give another id in another folder, so it does not depend on them.
  test::TempDir other;
  EXPECT_NE(installation_identifier(other.path(), sources), first);
}

}  // namespace
}  // namespace vesk
