// The free camera: the player turns and zooms the room view through the
// pad-driven camera controller. A clock in the corner shows the date and
// time while the notice banner is on screen; moving the view slides the
// banner out, and after three seconds without input the banner slides back
// in and the camera turns by itself, alternating its direction.
#pragma once

#include <cstdint>

#include "game/room/support/RoomSpriteGroup.h"
#include "game/stage/CCameraController.h"
#include "platform/io/io.h"

namespace ui {
class CUiNoticeBanner;
}  // namespace ui

namespace LumisongRoom {

inline constexpr float kFreeCameraIdleSeconds = 3.0f;
inline constexpr int32_t kClockTextX = 29;
inline constexpr int32_t kClockTextY = 16;
inline constexpr int32_t kClockTextSize = 64;

// Banner states that show the clock: sliding in, shown, sliding out.
inline constexpr bool IsClockBannerState(int32_t state) { return state >= 2 && state <= 4; }
inline constexpr int32_t kBannerShown = 3;
inline constexpr int32_t kBannerHidden = 5;

// Writes "YYYY<year>MM<month>DD<day>  hh:mm:ss" in game text, the marks the
// game-text forms of the year, month and day signs; cut to the buffer.
void FormatRoomClock(const ScePspDateTime& time, char* out, int32_t capacity);

// What the idle count decides in one step without input.
struct FreeCameraIdle {
  bool refill;     // fill the banner anew and slide it in
  int32_t rotate;  // the controller's new auto-rotate value, 0: unchanged
};

// Refills the notice banner with the free camera's messages (banner
// context 9) and finishes its slide; the room's messages own the contexts.
using FreeCameraBannerFill = void (*)(ui::CUiNoticeBanner& banner);

class CVRFreeCamera {
 public:
  CVRFreeCamera() = default;
  CVRFreeCamera(const CVRFreeCamera&) = delete;
  CVRFreeCamera& operator=(const CVRFreeCamera&) = delete;

  // Resets the overlay (alpha from the banner), starts the controller on
  // the base camera and limits, hides the overlay sprite.
  void SetUp(const stage::CameraSetup* base, const stage::CameraLimits* limits, bool reset,
             const ui::CUiNoticeBanner& banner);
  void ShowOverlay(bool show) const;
  // A negative time means 3 s.
  void SetIdleTime(float seconds) { idleTimer = seconds < 0.0f ? kFreeCameraIdleSeconds : seconds; }
  // Takes the banner's alpha, shows the overlay and, while the banner is
  // sliding or shown, points the text at the formatted local time.
  void RefreshClock(const ui::CUiNoticeBanner& banner);
  // One frame: 1 when the pad moved the view. `inMp3Theater` keeps the
  // banner's messages; `fill` (may be null) refills them.
  int32_t Step(int64_t now, float frameTime, ui::CUiNoticeBanner& banner, bool inMp3Theater, FreeCameraBannerFill fill);
  // Queues the clock text; 1.
  int32_t Draw() const;

  // The idle count of one frame without pad input while the banner is
  // hidden: counts down, and on reaching 0 flips the auto-rotate toggle and
  // answers its direction (1 for toggle 1, -1 for toggle 0).
  FreeCameraIdle StepIdle(float frameTime);
  void ResetOverlay(int32_t alpha);

  stage::CCameraController controller;
  const char* text = nullptr;
  int32_t textX = kClockTextX;
  int32_t textY = kClockTextY;
  float brightness = 10.0f;
  char textBuffer[kClockTextSize] = {};
  uint8_t autoRotate = 0;
  float idleTimer = kFreeCameraIdleSeconds;
  int32_t alpha = 0;
};

}  // namespace LumisongRoom
