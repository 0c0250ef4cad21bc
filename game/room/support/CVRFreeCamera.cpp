#include "game/room/support/CVRFreeCamera.h"

namespace LumisongRoom {

FreeCameraIdle CVRFreeCamera::StepIdle(float frameTime) {
  idleTimer -= frameTime;
  if (idleTimer > 0.0f) return FreeCameraIdle{false, 0};
  idleTimer = 0.0f;
  autoRotate = autoRotate != 0 ? 0 : 1;
  return FreeCameraIdle{true, autoRotate != 0 ? 1 : -1};
}

void CVRFreeCamera::ResetOverlay(int32_t bannerAlpha) {
  text = nullptr;
  textX = kClockTextX;
  textY = kClockTextY;
  brightness = 10.0f;
  autoRotate = 0;
  idleTimer = kFreeCameraIdleSeconds;
  alpha = bannerAlpha;
}

}  // namespace LumisongRoom
