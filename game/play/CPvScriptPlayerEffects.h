// What the effect instructions' files share: the script's value units and
// the places of the edit information overlay's values.
#pragma once

#include <cstdint>

namespace play {

// A word in thousandths (positions, angles, milliseconds) as a float.
inline float PvThousandths(int32_t word) { return static_cast<float>(word) * 0.001f; }

// The overlay values: six per singer, at singer x 6 + one of the first six
// below, then the stage slot and the stage-effect slot. Motion, hand items,
// stage and stage effect are slots of the edit's slot table.
inline constexpr int32_t kInfoMotion = 0;
inline constexpr int32_t kInfoHandItems = 1;
inline constexpr int32_t kInfoExpression = 2;
inline constexpr int32_t kInfoSetting = 3;
inline constexpr int32_t kInfoFaceValue = 4;
inline constexpr int32_t kInfoExtraModel = 5;
inline constexpr int32_t kInfoSingerValues = 6;
inline constexpr int32_t kInfoStageSlot = 12;
inline constexpr int32_t kInfoStageEffect = 13;

}  // namespace play
