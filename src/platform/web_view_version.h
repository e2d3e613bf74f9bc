#pragma once
// The version of the web view the page runs in. The desktop sets it when it creates the view;
// the back end only reads it (for the diagnostics report).
#include <string>

#include "common/result.h"

namespace vesk {

void set_web_view_version(std::string version);
// The version text, or an error text when no web view reported one.
Result<std::string> installed_web_view_version();

}  // namespace vesk
