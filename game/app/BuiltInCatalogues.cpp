/*
 * Hands out pointers into the constant pose preset table after checking the index.
 */
#include "game/app/BuiltInCatalogues.h"

namespace stage {

const EditPosePreset* GetEditPresetEntry(int32_t index) {
  if (index < 0 || index >= kEditPoseCount) return nullptr;
  return &kEditPosePresets[index];
}

}  // namespace stage
