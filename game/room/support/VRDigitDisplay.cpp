/*
 * Shows two two-digit numbers and a separator as five sprites. ShowDigits deletes the old sprites
 * and creates new ones on every call, so a changed value or highlight is a full rebuild;
 * ShowClockDigits feeds it the local time.
 */
#include "game/room/support/VRDigitDisplay.h"

#include <algorithm>

#include "game/room/support/CVRStatusIcons.h"
#include "game/ui/CSpriteManager.h"
#include "platform/rtc/rtc.h"

namespace LumisongRoom {

namespace {

constexpr int32_t kSetSlot = 0;
constexpr int32_t kTopLeft = 1;
constexpr int32_t kLastSprite = 24;
constexpr int32_t kFirstDigitFrame = 21;
constexpr int32_t kSeparatorFrame = 41;
constexpr float kDigitX[4] = {210.0f, 222.0f, 242.0f, 254.0f};
constexpr float kSeparatorX = 232.0f;
constexpr float kY = 84.0f;
constexpr float kDepth = 0.5f;

}  // namespace

// Each digit has an unlit frame followed by a lit one: 7 gives 35 or 36. The ten digits take
// frames 21 to 40, just before the separator's 41.
int32_t DigitFrame(int32_t digit, bool lit) { return kFirstDigitFrame + 2 * digit + (lit ? 1 : 0); }

void DeleteDigits() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (int32_t id = kFirstDigitSprite; id <= kLastSprite; ++id) {
    sprites.SetVisible(kRoomSpriteGroup, id, 0);
    sprites.DeleteSprite(kRoomSpriteGroup, id);
  }
}

void ShowDigits(int32_t left, int32_t right, int32_t highlight) {
  DeleteDigits();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // A value above 99 would give a tens digit over 9 and so a frame beyond the digits: 120 would
  // ask for frame 45.
  const int32_t pairs[2] = {std::clamp(left, 0, 99), std::clamp(right, 0, 99)};
  const bool lit[2] = {highlight == kHighlightLeft, highlight == kHighlightRight};
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t value = pairs[i / 2];
    // i / 2 picks the pair and i % 2 the place, so 7 and 45 come out as 0, 7, 4, 5.
    const int32_t digit = i % 2 == 0 ? value / 10 : value % 10;
    sprites.CreateSprite(kRoomSpriteGroup, kSetSlot, kFirstDigitSprite + i, DigitFrame(digit, lit[i / 2]), kTopLeft,
                         kDigitX[i], kY, kDepth);
  }
  sprites.CreateSprite(kRoomSpriteGroup, kSetSlot, kSeparatorSprite, kSeparatorFrame, kTopLeft, kSeparatorX, kY,
                       kDepth);
  for (int32_t i = 0; i < 4; ++i) sprites.SetVisible(kRoomSpriteGroup, kFirstDigitSprite + i, 1);
  sprites.SetVisible(kRoomSpriteGroup, kSeparatorSprite, 1);
}

void ShowClockDigits(int32_t highlight) {
  ScePspDateTime now = {};
  sceRtcGetCurrentClockLocalTime(&now);
  ShowDigits(now.hour, now.minute, highlight);
}

}  // namespace LumisongRoom
