#include "config/access_control.h"

namespace vesk {

// Placeholder grant set until the shell's command sets land: nothing is allowed.
AccessControlTables build_access_tables() { return {}; }

}  // namespace vesk
