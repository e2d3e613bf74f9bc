/*
 * Writes one message, stamped with the local time, to error_logs through db_execute.
 */
#include "db/error_log.h"

#include "common/local_time.h"

namespace vesk {

void log_startup_message(Db& db, std::string_view message) {
  (void)db_execute(db, "INSERT INTO error_logs (timestamp, message) VALUES (?1, ?2)",
                   {local_time_text(kLogTimeFormat), message});
}

}  // namespace vesk
