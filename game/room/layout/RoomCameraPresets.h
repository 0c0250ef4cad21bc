// The layout editor's camera presets: one a placement surface (0-7) and a
// last one for the room overview. The editor applies a preset to its room
// camera record (position, angles, target, distance, angle limits and the
// limits flag), then computes the camera in orbit mode.
#pragma once

#include <cstdint>

namespace LumisongRoom {

inline constexpr int32_t kCameraPresetCount = 9;
inline constexpr int32_t kOverviewPreset = 8;

struct RoomCameraPreset {
  float position[3];
  float angles[3];  // x, y, z, degrees
  float target[3];
  float distance;
  float angleXLimits[2];  // min, max
  float angleYLimits[2];
  int32_t limitsOn;
};

// Preset 0-8 (surface 0-7, then the overview); null outside.
const RoomCameraPreset* GetRoomCameraPreset(int32_t preset);

}  // namespace LumisongRoom
