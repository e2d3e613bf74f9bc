#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <nlohmann/json.hpp>

#include "config/version.h"

namespace vesk {
namespace {

nlohmann::json read_json(const std::string& relative) {
  std::ifstream in(std::string(VESK_SOURCE_DIR) + "/" + relative);
  return nlohmann::json::parse(in);
}

// The page takes its version from its package file; npm writes the same into the lock file.
TEST(Version, ThePageCarriesTheProjectVersion) {
  const std::string version = kVersion;
  EXPECT_EQ(read_json("ui/package.json").at("version"), version);
  const auto lock = read_json("ui/package-lock.json");
  EXPECT_EQ(lock.at("version"), version);
  EXPECT_EQ(lock.at("packages").at("").at("version"), version);
}

}  // namespace
}  // namespace vesk
