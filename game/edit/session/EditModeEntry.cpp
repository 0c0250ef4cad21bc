#include "game/edit/session/EditModeEntry.h"

#include "game/app/PendingMode.h"

void EditModeEntry(ModeRecord* record) { EndWithPendingMode(*record, "edit mode"); }
