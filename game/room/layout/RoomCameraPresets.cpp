/*
 * Holds one fixed camera view per placement surface plus the room overview, and hands out a
 * pointer into that constant table, valid for the whole run.
 */
#include "game/room/layout/RoomCameraPresets.h"

#include <iterator>

namespace LumisongRoom {
namespace {

// A row's place is its preset number, so row n must stay the view of surface n; the assert below
// checks the count, not the order. In the surface rows the limits lie 10 degrees either side of
// the starting angle, as 170 to 190 around 180.
constexpr RoomCameraPreset kPresets[] = {
    {{9.2f, 8.0f, 3.5f}, {0.0f, 180.0f, 0.0f}, {9.2f, 8.0f, -6.5f}, 10.0f, {-10.0f, 10.0f}, {170.0f, 190.0f}, 1},
    {{-7.5f, 8.0f, -6.0f}, {0.0f, 0.0f, 0.0f}, {-7.3f, 8.0f, 4.0f}, 10.0f, {-10.0f, 10.0f}, {-10.0f, 10.0f}, 1},
    {{9.3f, 8.0f, -6.0f}, {0.0f, 0.0f, 0.0f}, {9.5f, 8.0f, 4.0f}, 10.0f, {-10.0f, 10.0f}, {-10.0f, 10.0f}, 1},
    {{-1.5f, 10.3f, 3.3f}, {30.0f, 0.0f, 0.0f}, {-1.5f, 5.0f, 12.0f}, 10.0f, {20.0f, 40.0f}, {-10.0f, 10.0f}, 1},
    {{9.8f, 14.8f, -2.5f}, {60.0f, 180.0f, 0.0f}, {9.7f, 0.3f, -10.7f}, 17.0f, {50.0f, 70.0f}, {170.0f, 190.0f}, 1},
    {{-7.5f, 15.8f, -5.8f}, {60.0f, 270.0f, 0.0f}, {-15.7f, 1.0f, -5.8f}, 17.0f, {50.0f, 70.0f}, {260.0f, 280.0f}, 1},
    {{-9.0f, 15.6f, 1.0f}, {60.0f, 0.0f, 0.0f}, {-9.7f, 0.7f, 9.3f}, 17.0f, {50.0f, 70.0f}, {-10.0f, 10.0f}, 1},
    {{11.0f, 15.4f, 1.0f}, {60.0f, 0.0f, 0.0f}, {11.1f, 0.5f, 9.2f}, 17.0f, {50.0f, 70.0f}, {-10.0f, 10.0f}, 1},
    {{-17.1f, 6.3f, -9.5f}, {8.7f, 60.0f, 0.0f}, {-7.33f, 4.56f, -3.85f}, 11.44f, {0.0f, 0.0f}, {0.0f, 0.0f}, 0},
};
static_assert(std::size(kPresets) == kCameraPresetCount, "surfaces 0 to 7 and the overview");

}  // namespace

const RoomCameraPreset* GetRoomCameraPreset(int32_t preset) {
  return preset >= 0 && preset < kCameraPresetCount ? &kPresets[preset] : nullptr;
}

}  // namespace LumisongRoom
