// The sprite group of the room's 2D decorations (icons, clock, digits).
#pragma once

#include <cstdint>

namespace LumisongRoom {

inline constexpr int32_t kRoomSpriteGroup = 16;

}  // namespace LumisongRoom
