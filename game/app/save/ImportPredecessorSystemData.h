// The predecessor's system data imported into the save record after a
// successful list load: its modules 122..174 (by the module map) owned with
// their singers, 5,000 points, layout type 13, and the predecessor-bonus
// flag. The flag is not tested here: each import adds its points again.
#pragma once

#include "game/app/save/CKr1SystemRecord.h"
#include "game/app/save/CKruSaveData.h"

void ImportPredecessorSystemData(CKruSaveData& save, const CKr1SystemRecord& record);
