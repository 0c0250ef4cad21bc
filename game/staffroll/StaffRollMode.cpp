#include "game/staffroll/StaffRollMode.h"

#include "game/app/PendingMode.h"

void StaffRollMode(ModeRecord* record) { EndWithPendingMode(*record, "the staff roll"); }
