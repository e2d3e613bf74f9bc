#pragma once
// Bytes from the operating system's secure random source. A failure is reported, never papered
// over with a weaker source and never an abort.
#include <cstdint>
#include <span>

#include "common/result.h"

namespace vesk {

// Fills `out` completely, or answers the system's error text.
using RandomSource = Result<void> (*)(std::span<std::uint8_t> out);

Result<void> secure_random_bytes(std::span<std::uint8_t> out);

}  // namespace vesk
