/*
 * Runs the free camera together with the clock and the notice banner laid over it. Each Step
 * refreshes the overlay from the banner and steps the controller, then either restarts the idle
 * wait or, with the banner hidden, counts it down; when it runs out, the banner slides in and the
 * controller is told to turn by itself. RefreshClock leaves the text that Draw prints, so Draw
 * shows what the last Step prepared.
 */
#include "game/room/support/CVRFreeCamera.h"

#include <cstdio>
#include <cstring>

#include "game/app/GameTextConversion.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiNoticeBanner.h"
#include "platform/rtc/rtc.h"

namespace LumisongRoom {
namespace {

constexpr float kClockColour[3] = {0.5294118f, 0.9411765f, 0.93333334f};
constexpr int32_t kOverlaySprite = 0;
constexpr int32_t kBannerSlidingIn = 2;
constexpr int32_t kBannerSlidingOut = 4;

// The game-text form of a sign; two bytes and a zero.
void GameMark(const char* utf8, char out[3]) {
  out[0] = out[1] = out[2] = 0;
  ui::Utf8ToGameText(out, 2, utf8);
}

}  // namespace

void FormatRoomClock(const ScePspDateTime& time, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return;
  char year[3], month[3], day[3];
  GameMark("\xE5\xB9\xB4", year);   // the year sign
  GameMark("\xE6\x9C\x88", month);  // the month sign
  GameMark("\xE6\x97\xA5", day);    // the day sign
  // Month 3 prints as 03. The text is 24 bytes plus the closing zero when each sign takes two; a
  // smaller capacity cuts it but still ends it with a zero.
  std::snprintf(out, static_cast<std::size_t>(capacity), "%04d%s%02d%s%02d%s  %02d:%02d:%02d", time.year, year,
                time.month, month, time.day, day, time.hour, time.minute, time.second);
}

FreeCameraIdle CVRFreeCamera::StepIdle(float frameTime) {
  idleTimer -= frameTime;
  if (idleTimer > 0.0f) return FreeCameraIdle{false, 0};
  // The timer stays at 0, so the next call fires again at once with the other direction, until
  // Step or ResetOverlay sets the full wait again. After a reset the answers run 1, -1, 1.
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

void CVRFreeCamera::SetUp(const stage::CameraSetup* base, const stage::CameraLimits* limits, bool reset,
                          const ui::CUiNoticeBanner& banner) {
  // Comes first because ShowOverlay writes the alpha set here to the sprite.
  ResetOverlay(banner.GetAlpha());
  controller.Init(base, limits, reset);
  ShowOverlay(false);
}

void CVRFreeCamera::ShowOverlay(bool show) const {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetVisible(kRoomSpriteGroup, kOverlaySprite, show ? 1 : 0);
  sprites.SetColor(kRoomSpriteGroup, kOverlaySprite, 255, 255, 255, alpha);
}

void CVRFreeCamera::RefreshClock(const ui::CUiNoticeBanner& banner) {
  text = nullptr;
  alpha = banner.GetAlpha();
  ShowOverlay(true);
  const int32_t state = banner.GetState();
  // Outside states 2 to 4 the text stays null and Draw prints no clock.
  if (state < kBannerSlidingIn || state > kBannerSlidingOut) return;
  ScePspDateTime now{};
  sceRtcGetCurrentClockLocalTime(&now);
  FormatRoomClock(now, textBuffer, kClockTextSize);
  text = textBuffer;
}

int32_t CVRFreeCamera::Step(int64_t now, float frameTime, ui::CUiNoticeBanner& banner, bool inMp3Theater,
                            FreeCameraBannerFill fill) {
  const int32_t state = banner.GetState();
  RefreshClock(banner);
  if (controller.Step(now, frameTime)) {
    if (state == kBannerShown) banner.SlideOut();
    idleTimer = kFreeCameraIdleSeconds;
    controller.autoRotate = 0;
    return 1;
  }
  // Idle time runs only while the banner is hidden, so the wait does not shrink while a notice is
  // up.
  if (state != kBannerHidden) return 0;
  const FreeCameraIdle idle = StepIdle(frameTime);
  if (!idle.refill) return 0;
  if (!inMp3Theater && fill) fill(banner);
  banner.SlideIn();
  // The controller has already stepped in this call, so the new direction counts from the next
  // one.
  controller.autoRotate = static_cast<int8_t>(idle.rotate);
  return 0;
}

int32_t CVRFreeCamera::Draw() const {
  if (text) {
    ScreenPrintSetColor(kClockColour[0] * brightness, kClockColour[1] * brightness, kClockColour[2] * brightness,
                        static_cast<float>(alpha) / 255.0f);
    ScreenPrintf(textX, textY, "%s", text);
    // Back to white, so that later prints do not take the clock's colour.
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
  return 1;
}

}  // namespace LumisongRoom
