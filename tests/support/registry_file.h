#pragma once
// A registry stand-in read from a JSON file {"<key path>": {"<value name>": "<text>", ...}, ...},
// for tests and the test variants of the program.
#include <filesystem>
#include <memory>

#include "common/result.h"
#include "platform/registry.h"

namespace vesk::test {

Result<std::unique_ptr<MapRegistry>> read_registry_file(const std::filesystem::path& file);

}  // namespace vesk::test
