// The built-in rows of the four resource catalogues and the edit's pose
// presets: program tables written at build time from data/catalogues by
// tools/catalogues. A catalogue id below a table's row count names its
// built-in row; the ids above continue into the edit data's user rows, so
// the row counts are fixed.
#pragma once

#include <cstdint>

#include "game/app/CatalogueRows.h"

namespace stage {

inline constexpr int32_t kBuiltInStageCount = 274;
inline constexpr int32_t kBuiltInMotionCount = 132;
inline constexpr int32_t kBuiltInHandItemCount = 59;
inline constexpr int32_t kBuiltInEffectCount = 26;
inline constexpr int32_t kEditPoseCount = 34;

extern const StageCatalogueRow kBuiltInStageRows[kBuiltInStageCount];
extern const MotionCatalogueRow kBuiltInMotionRows[kBuiltInMotionCount];
extern const HandItemCatalogueRow kBuiltInHandItemRows[kBuiltInHandItemCount];
extern const EffectCatalogueRow kBuiltInEffectRows[kBuiltInEffectCount];

// A pose the edit's character submenu offers.
struct EditPosePreset {
  const char* label;  // game text
  int32_t values[3];
};
static_assert(sizeof(EditPosePreset) == 16, "the pose preset's size");

extern const EditPosePreset kEditPosePresets[kEditPoseCount];

// The preset of that index; null outside 0 to kEditPoseCount - 1.
const EditPosePreset* GetEditPresetEntry(int32_t index);

}  // namespace stage
