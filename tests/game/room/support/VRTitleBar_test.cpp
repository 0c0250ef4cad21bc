// The stretchable title plate: the caps and the middle piece for a few
// lengths, remaking it, deleting and showing.
#include "game/room/support/VRTitleBar.h"

#include <gtest/gtest.h>

#include "tests/game/room/support/RoomSpriteFixture.h"

namespace LumisongRoom {
namespace {

using TitleBarTest = room_test::RoomSpriteFixture;

// With w = length * unit, the middle piece sits at 23 + w / 2 with scaleX w / 14, and the right
// cap at 30 + w. For length 7 and unit 12, w is 84, which gives 65, 6 and 114.
TEST_F(TitleBarTest, TheMiddleStretchesToTheTitleAndTheRightCapFollowsIt) {
  const struct {
    int32_t length;
    float unit, middleX, scaleX, rightX;
  } cases[] = {
      {0, 6.0f, 23.0f, 0.0f, 30.0f},
      {10, 6.0f, 53.0f, 60.0f / 14.0f, 90.0f},
      {7, 12.0f, 65.0f, 6.0f, 114.0f},
  };
  for (const auto& c : cases) {
    // No delete comes between the cases, so the second and third calls also check that a remake
    // replaces the positions and the stretch of the bar before it.
    CreateTitleBar(c.length, c.unit);
    EXPECT_FLOAT_EQ(Sprite(kTitleBarLeft).x, 0.0f) << c.length;
    EXPECT_FLOAT_EQ(Sprite(kTitleBarMiddle).x, c.middleX) << c.length;
    EXPECT_FLOAT_EQ(Sprite(kTitleBarMiddle).scaleX, c.scaleX) << c.length;
    EXPECT_FLOAT_EQ(Sprite(kTitleBarMiddle).scaleY, 1.0f) << c.length;
    EXPECT_FLOAT_EQ(Sprite(kTitleBarRight).x, c.rightX) << c.length;
    const int32_t frames[] = {17, 18, 19};
    for (int32_t id = kTitleBarLeft; id <= kTitleBarRight; ++id) {
      // The loop and the index into frames rely on the left, middle and right ids being
      // consecutive and in that order.
      EXPECT_EQ(Sprite(id).frame, frames[id - kTitleBarLeft]) << id;
      EXPECT_FLOAT_EQ(Sprite(id).y, 24.0f) << id;
      EXPECT_FLOAT_EQ(Sprite(id).depth, 1.0f) << id;
    }
  }
}

TEST_F(TitleBarTest, ShowHideAndDeleteTakeAllThreePieces) {
  CreateTitleBar(4, 6.0f);
  ShowTitleBar(0);
  for (int32_t id = kTitleBarLeft; id <= kTitleBarRight; ++id) EXPECT_EQ(Sprite(id).visible, 0) << id;
  ShowTitleBar(1);
  for (int32_t id = kTitleBarLeft; id <= kTitleBarRight; ++id) EXPECT_EQ(Sprite(id).visible, 1) << id;
  DeleteTitleBar();
  for (int32_t id = kTitleBarLeft; id <= kTitleBarRight; ++id) EXPECT_FALSE(Exists(id)) << id;
}

}  // namespace
}  // namespace LumisongRoom
