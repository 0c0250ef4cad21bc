// What the hub loads in its set-up and frees in its tear-down.
#pragma once

#include <cstdint>

#include "game/hub/core/CThumbnailSprites.h"

namespace MyRoom {

inline constexpr int32_t kLayoutModelFile = 80;
inline constexpr int32_t kStageFile = 81;
inline constexpr int32_t kPropFile = 82;
inline constexpr int32_t kPropPlayLoop = 3;
inline constexpr int32_t kHubPanelSets[] = {0, 5, 11, 3, 8, 4};
inline constexpr int32_t kHubSeBanks[] = {104, 105, 106, 107, 108};

}  // namespace MyRoom
