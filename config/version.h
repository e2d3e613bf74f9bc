#pragma once
// The one version constant of the build.
namespace vesk {
inline constexpr const char* kVersion = "2.1.0";
}
