#pragma once
// Small text helpers shared by the whole back end.
#include <string>
#include <string_view>

namespace vesk {

// Removes Unicode white space (the White_Space property) at both ends of UTF-8 text.
std::string_view trim_unicode(std::string_view text);

// Turns A-Z into a-z and leaves every other byte alone (SQLite's lower() does the same).
std::string ascii_lower(std::string_view text);

// Byte comparison after A-Z folding on both sides.
bool ascii_iequals(std::string_view a, std::string_view b);

}  // namespace vesk
