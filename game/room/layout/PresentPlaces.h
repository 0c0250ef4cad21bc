// The three present places of the room: where a gift of item kind 1, 2 or
// 3 stands on show (item records and saved slots 8, 9 and 10). The room
// base places the saved gifts there, the present scene a new one.
#pragma once

#include <cstdint>

#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomPlacement.h"

namespace LumisongRoom {

// The item record and saved slot of item kind k's present place: 7 + k.
inline constexpr int32_t kPresentSlotBase = 7;

struct PresentPlace {
  PlacementVec position;
  float yaw;  // degrees about the vertical axis
};
inline constexpr PresentPlace kPresentPlaces[kItemKindLast] = {
    {{-16.5f, 0.0f, -7.5f}, 90.0f}, {{-10.5f, 4.5f, -12.75f}, 0.0f}, {{-5.25f, 7.25f, -13.5f}, 0.0f}};

// The place of item kind 1-3; kind 1's for any other.
constexpr const PresentPlace& GetPresentPlace(int32_t kind) {
  return kPresentPlaces[IsItemKind(kind) ? kind - kItemKindFirst : 0];
}

}  // namespace LumisongRoom
