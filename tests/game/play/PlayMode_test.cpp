// The play mode's frames where no scene can be had: an edit play type
// without an edit session ends at once and hands over to edit mode.
#include "game/play/PlayMode.h"

#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/edit/EditModeEntry.h"

namespace {

TEST(PlayModeTest, AnEditPlayWithoutTheEditSessionsSceneEndsAtOnce) {
  for (int32_t type = kPlayEditTest; type <= kPlayEditToEnd; ++type) {
    SCOPED_TRACE(type);
    GetGameData().Reset();
    GetGameData().SetPlayType(type);
    ModeRecord record = {};
    record.active = 1;
    record.function = &play::PlayMode;
    play::PlayMode(&record);
    EXPECT_EQ(record.step, play::kPlayCreate);
    testing::internal::CaptureStderr();
    play::PlayMode(&record);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no play scene"), std::string::npos);
    EXPECT_EQ(record.phase, kModeLeave);
    play::PlayMode(&record);
    EXPECT_EQ(play::GetPlayModeState().scene, nullptr);
    EXPECT_EQ(record.function, &EditModeEntry);
    EXPECT_EQ(record.active, 1);
    EXPECT_EQ(record.phase, kModeEnter);
    EXPECT_EQ(record.step, 0);
  }
  GetGameData().Reset();
}

}  // namespace
