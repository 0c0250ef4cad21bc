// The game's modes by id. A mode hands its record over to a mode of another
// floor by id, so that no floor names a scene of a higher one; the program's
// mode table (game/app/main/ModeTable.cpp) maps each id to its function.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"

enum class ModeId : uint8_t {
  kBoot,
  kInstall,
  kSystemData,
  kKr1Data,
  kDemo,
  kHub,
  kPlay,
  kStaffRoll,
  kTheater,
  kEditEntry,
  kCollectionBrowser,
  kRoom,
};

// The function of the mode `id`; the record calls it from its next update.
ModeFunction GetModeFunction(ModeId id);
