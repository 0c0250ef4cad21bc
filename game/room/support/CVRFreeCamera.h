// The free camera: the player turns and zooms the room view through the
// pad-driven camera controller. A clock in the corner shows the date and
// time while the notice banner is on screen; moving the view slides the
// banner out, and after three seconds without input the banner slides back
// in and the camera turns by itself, alternating its direction.
#pragma once

#include <cstdint>

#include "game/stage/CCameraController.h"

namespace LumisongRoom {

inline constexpr float kFreeCameraIdleSeconds = 3.0f;
inline constexpr int32_t kClockTextX = 29;
inline constexpr int32_t kClockTextY = 16;

// Banner states that show the clock: sliding in, shown, sliding out.
inline constexpr bool IsClockBannerState(int32_t state) { return state >= 2 && state <= 4; }

// What the idle count decides in one step without input.
struct FreeCameraIdle {
  bool refill;     // fill the banner anew and slide it in
  int32_t rotate;  // the controller's new auto-rotate value, 0: unchanged
};

class CVRFreeCamera {
 public:
  // The idle count of one frame without pad input while the banner is
  // hidden (state 5): counts down, and on reaching 0 flips the auto-rotate
  // toggle and answers its direction (1 for toggle 1, -1 for toggle 0).
  FreeCameraIdle StepIdle(float frameTime);
  // Pad input moved the view: the idle timer restarts, auto-rotate stops.
  void OnMoved() { idleTimer = kFreeCameraIdleSeconds; }
  // A negative time means 3 s.
  void SetIdleTime(float seconds) { idleTimer = seconds < 0.0f ? kFreeCameraIdleSeconds : seconds; }
  void ResetOverlay(int32_t alpha);

  stage::CCameraController controller;
  const char* text = nullptr;
  int32_t textX = kClockTextX;
  int32_t textY = kClockTextY;
  float brightness = 10.0f;
  char textBuffer[64] = {};
  uint8_t autoRotate = 0;
  float idleTimer = kFreeCameraIdleSeconds;
  int32_t alpha = 0;
};

}  // namespace LumisongRoom
