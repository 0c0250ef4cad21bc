/*
 * Lays out a left cap, a stretched middle and a right cap from the title's pixel width, and
 * deletes or shows the three together. Nothing is kept here: the sprite manager holds the pieces,
 * and the sprite ids are the only link between the calls.
 */
#include "game/room/support/VRTitleBar.h"

#include "game/room/support/CVRStatusIcons.h"
#include "game/ui/CSpriteManager.h"

namespace LumisongRoom {

namespace {

constexpr int32_t kSetSlot = 0;
constexpr int32_t kTopLeft = 1;
constexpr int32_t kLeftFrame = 17;
constexpr int32_t kMiddleFrame = 18;
constexpr int32_t kRightFrame = 19;
constexpr float kY = 24.0f;
constexpr float kDepth = 1.0f;
// The caps' widths around the middle piece, whose frame is 14 pixels wide.
constexpr float kMiddleX = 23.0f;
constexpr float kRightX = 30.0f;
constexpr float kMiddleFrameWidth = 14.0f;

}  // namespace

void CreateTitleBar(int32_t length, float unitWidth) {
  DeleteTitleBar();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  const float width = static_cast<float>(length) * unitWidth;
  sprites.CreateSprite(kRoomSpriteGroup, kSetSlot, kTitleBarLeft, kLeftFrame, kTopLeft, 0.0f, kY, kDepth);
  // Ten characters of 12 pixels make a width of 120: the middle goes to x 23 + 60 = 83, scaled 120
  // / 14, about 8.57 times, and the right cap to 150.
  sprites.CreateSprite(kRoomSpriteGroup, kSetSlot, kTitleBarMiddle, kMiddleFrame, kTopLeft, kMiddleX + width / 2.0f, kY,
                       kDepth);
  sprites.SetScaleXY(kRoomSpriteGroup, kTitleBarMiddle, width / kMiddleFrameWidth, 1.0f);
  sprites.CreateSprite(kRoomSpriteGroup, kSetSlot, kTitleBarRight, kRightFrame, kTopLeft, kRightX + width, kY, kDepth);
}

void DeleteTitleBar() {
  // The loop relies on the three ids being consecutive, 25 to 27.
  for (int32_t id = kTitleBarLeft; id <= kTitleBarRight; ++id)
    ui::GetSpriteManager().DeleteSprite(kRoomSpriteGroup, id);
}

void ShowTitleBar(uint8_t flag) {
  for (int32_t id = kTitleBarLeft; id <= kTitleBarRight; ++id)
    ui::GetSpriteManager().SetVisible(kRoomSpriteGroup, id, flag);
}

}  // namespace LumisongRoom
