// What a mode that is not built yet does when another mode hands over to it:
// the run cannot go on, so the program is asked to end as the system's menu
// would ask it.
#pragma once

#include "game/app/ModeSlots.h"

// Writes "koru2: <name> is not there yet; the program ends" to the error
// output once per entry, frees the record (active 0) and asks the system to
// end the program (the registered exit callback ends it at its next check).
void EndWithPendingMode(ModeRecord& record, const char* name);
