#pragma once
// Rows of `error_logs`: start-up problems and what the page reports through log_system_error.
#include <string_view>

#include "db/db.h"

namespace vesk {

// Appends one row stamped with the local time "%Y-%m-%d %H:%M:%S". A failing insert is ignored:
// there is nowhere else to report it.
void log_startup_message(Db& db, std::string_view message);

}  // namespace vesk
