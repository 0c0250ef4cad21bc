// The saved singer selection as the hub's set-up checks it: an extra-content
// module whose entry is unusable or whose item is missing is replaced by the
// built-in default, and the hub then shows its start notice.
#pragma once

#include <cstdint>

#include "game/app/save/SaveRecords.h"
#include "game/hub/core/HubSharedOps.h"

class CKruSaveData;

namespace MyRoom {

// An extra module's entry is usable when its character word (0 to 8) and its
// motion variant (0 to 3) can index the singer tables; both come from the
// save or a package, so anything else takes the missing-content path.
bool IsExtraEntryUsable(const SaveEntry& entry);

// First singer to module 0 (its entry cleared); the second keeps its module
// unless it is 0, which becomes 75 (ChooseSecondModule).
void ResetMissingSelection(CKruSaveData& save);

}  // namespace MyRoom
