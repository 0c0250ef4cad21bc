// The command line's play entry: a kept request turns the record that ends
// the boot mode into the play mode's, once, with the game data set.
#include "game/play/PlayModeEntry.h"

#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/play/PlayMode.h"

namespace {

class PlayModeEntryTest : public ::testing::Test {
 protected:
  void SetUp() override { GetGameData().Reset(); }
  void TearDown() override { GetGameData().Reset(); }
};

TEST_F(PlayModeEntryTest, ARequestIsUsedOnceAndSetsTheGameData) {
  struct Case {
    play::PlayRequest request;
    int32_t extraSong;  // the selected extra song afterwards
  };
  const Case cases[] = {{{0, 1, 1}, -1}, {{46, 3, 2}, -1}, {{47, 0, 1}, 0}, {{50, 2, 5}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.songId);
    GetGameData().Reset();
    play::RequestPlayAfterBoot(c.request);
    ModeRecord record = {};
    record.step = 16;
    record.phase = kModeLeave;
    ASSERT_TRUE(play::StartRequestedPlay(record));
    EXPECT_EQ(record.function, &play::PlayMode);
    EXPECT_EQ(record.active, 1);
    EXPECT_EQ(record.phase, kModeEnter);
    EXPECT_EQ(record.step, 0);
    CGameData& data = GetGameData();
    EXPECT_EQ(data.GetPlayType(), c.request.playType);
    EXPECT_EQ(data.songId, c.request.songId);
    EXPECT_EQ(data.difficulty, c.request.difficulty);
    EXPECT_EQ(data.GetSelectedExtraSong().firstId, c.extraSong);
    ModeRecord again = {};
    EXPECT_FALSE(play::StartRequestedPlay(again));
    EXPECT_EQ(again.function, nullptr);
  }
}

}  // namespace
