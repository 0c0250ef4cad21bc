// A room sprite test: the sprite manager with 42 one-pixel frames in set
// slot 0 of the room's sprite group, and readers of a sprite's record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/room/support/CVRStatusIcons.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace room_test {

inline constexpr int32_t kGroup = LumisongRoom::kRoomSpriteGroup;

class RoomSpriteFixture : public ui_test::UiWidgetFixture {
 protected:
  void SetUp() override {
    UiWidgetFixture::SetUp();
    LoadFrames(kGroup, 0, 42);
  }
  static bool Exists(int32_t id) { return ui::GetSpriteManager().GetSpriteIndex(kGroup, id) >= 0; }
  static ui::SpriteRecord Sprite(int32_t id) {
    const int32_t index = ui::GetSpriteManager().GetSpriteIndex(kGroup, id);
    EXPECT_GE(index, 0) << "sprite " << id;
    return index < 0 ? ui::SpriteRecord{} : ui::GetSpriteManager().GetRecord(index);
  }
  static void Make(int32_t id) {
    ASSERT_GE(ui::GetSpriteManager().CreateSprite(kGroup, 0, id, 13, 1, 0.0f, 0.0f, 0.6f), 0) << id;
  }
};

}  // namespace room_test
