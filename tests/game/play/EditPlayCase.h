// The play type of a table case, with or without the edit data whose
// notes-enabled byte (the corner-marker flag of play) the case names.
#pragma once

#include <cstdint>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"

namespace play_test {

// Sets play type `playType`; `editFlag` -1 leaves the game without edit
// data, else `edit` with that corner-marker flag becomes its edit data.
inline void UsePlayTypeAndEdit(int32_t playType, int32_t editFlag, CKruEditData& edit) {
  GetGameData().SetPlayType(playType);
  if (editFlag >= 0) edit.SetNotesEnabled(editFlag != 0);
  GetGameData().SetEditData(editFlag >= 0 ? &edit : nullptr);
}

}  // namespace play_test
