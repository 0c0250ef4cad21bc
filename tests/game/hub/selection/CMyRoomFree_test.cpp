// The song-list state in a hub without its set-up: it opens on the first
// available song, follows row changes with the difficulty rule, opens the
// difficulty selector (clearing the new mark), moves within the offered
// difficulties, asks before play and, on yes, writes the choice and shifts
// to the play mode.
#include "game/hub/selection/CMyRoomFree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "game/app/save/UnlockKinds.h"
#include "game/hub/core/HubStateFactory.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace MyRoom {
namespace {

class FreeStateTest : public ui_test::ListWindowFixture {
 protected:
  // The game data outlives a test, so the return and fade-in flags and the song unlocks are put
  // into a known state before the room exists. With all 47 songs locked first, the two offered
  // below are the ones available.
  void SetUp() override {
    ListWindowFixture::SetUp();
    GetGameData().SetReturnToSongList(false);
    GetGameData().SetSongListFadeIn(false);
    for (int32_t song = 0; song < 47; ++song) Save().SetUnlockA(UnlockKind::kSongs, song, 0);
    Offer(23, {0, 1, 2});  // row 1
    Offer(27, {0});        // row 2
    room = std::make_unique<CMyRoom>();
    // The shift state is registered as well because leaving the song list switches the room to it;
    // the tests read the target from there.
    ASSERT_TRUE(room->SetState(kStateShift, CreateShiftState(room.get())));
    ASSERT_TRUE(room->SetState(kStateFree, CreateFreeState(room.get())));
    free = static_cast<CMyRoom::CFree*>(room->states[kStateFree]);
    record.frameTime = 1.0f / 30.0f;
  }
  void TearDown() override {
    room.reset();
    GetGameData().SetReturnToSongList(false);
    ListWindowFixture::TearDown();
  }
  static CKruSaveData& Save() { return GetGameData().GetSaveData(); }
  // Clears all four difficulties before setting the listed ones, so the song ends with exactly
  // this set, whatever the save held before.
  static void Offer(int32_t song, std::initializer_list<int32_t> difficulties) {
    Save().SetUnlockA(UnlockKind::kSongs, song, 1);
    for (int32_t d = 0; d < 4; ++d) Save().SetSongDifficulty(d, song, 0);
    for (int32_t d : difficulties) Save().SetSongDifficulty(d, song, 1);
  }
  // The UI steps before the state runs, so the state sees this frame's list and animation. The
  // presses are set just around the update and cleared after it, which makes each call a fresh
  // press instead of a held button.
  void Frame(std::initializer_list<int32_t> buttons = {}) {
    ui::CUiContext::Step(record.frameTime, record.frameTime);
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    GetPadState()->pressed = static_cast<int16_t>(mask);
    GetPadState()->repeat = static_cast<int16_t>(mask);
    room->current->Update(record);
    GetPadState()->pressed = 0;
    GetPadState()->repeat = 0;
  }
  // Checks before it runs a frame, so a step already reached costs none. It also needs the song
  // list to be the current state, so having shifted away does not count as arriving.
  bool RunTo(CMyRoom::CFree::Handler step, int32_t limit) {
    for (int32_t n = 0; n < limit; ++n) {
      if (room->current == free && free->onUpdate == step) return true;
      Frame();
    }
    return false;
  }

  std::unique_ptr<CMyRoom> room;
  CMyRoom::CFree* free = nullptr;
  ModeRecord record{};
};

TEST_F(FreeStateTest, ASongIsChosenWithItsDifficultyAndPlayed) {
  room->freeCategory = 1;
  room->SwitchState(kStateFree, true);
  free->Enter(record);
  // Row 0 is locked by the set-up, so the cursor has to skip it and land on row 1.
  EXPECT_EQ(free->selectedRow, 1) << "the first available song in the fixed order";
  EXPECT_EQ(free->song, 23);
  EXPECT_EQ(free->difficultyCount, 3);
  // Three difficulties are offered, so the opening choice is index 1; song 27 below, with a single
  // one, falls to 0.
  EXPECT_EQ(free->difficulty, 1);
  ASSERT_TRUE(RunTo(&CMyRoom::CFree::SongList, 120));

  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
  ASSERT_NE(list, nullptr);
  // Moves the cursor directly, without a pad press. The state picks up the new row in the next
  // frame's update, so the song is checked after Frame.
  list->SetSelected(2);
  Frame();
  EXPECT_EQ(free->song, 27);
  EXPECT_EQ(free->difficultyCount, 1);
  EXPECT_EQ(free->difficulty, 0) << "EASY when fewer than two are offered";
  // Back to the song with three difficulties, as the selector steps below need room to move.
  list->SetSelected(1);
  Frame();
  ASSERT_EQ(free->song, 23);

  // Set after the row change and just before the decide, so the decide is what has to clear it.
  Save().SetSongNewMark(23, 1);
  Frame({kPadCircle});
  ASSERT_EQ(free->onUpdate, &CMyRoom::CFree::Difficulty);
  EXPECT_FALSE(Save().IsSongNew(23)) << "deciding clears the new mark at once";
  EXPECT_EQ(free->selectorOpen, 1);
  Frame({kPadRight});
  // One step right from index 1 gives 2, the last of three; the second press has to leave it
  // there.
  EXPECT_EQ(free->difficulty, 2);
  Frame({kPadRight});
  EXPECT_EQ(free->difficulty, 2) << "no step past the offered difficulties";

  Frame({kPadCircle});
  ASSERT_TRUE(RunTo(&CMyRoom::CFree::Confirmation, 120));
  // Circle is pressed anew on each frame, so the answer does not depend on the exact frame the
  // question starts to take input. The loop ends once the room has left the song list.
  for (int32_t n = 0; n < 120 && room->current == free; ++n) Frame({kPadCircle});
  EXPECT_EQ(room->currentIndex, kStateShift);
  EXPECT_EQ(room->shiftTarget, kShiftPlay);
  const CGameData& game = GetGameData();
  EXPECT_EQ(game.GetPlayType(), kPlaySong);
  EXPECT_EQ(game.songId, 23);
  EXPECT_EQ(game.difficulty, 2);
  // Both flags stay set in the game data for the next visit to the song list, which is why the
  // set-up clears them.
  EXPECT_TRUE(game.GetReturnToSongList());
  EXPECT_TRUE(game.GetSongListFadeIn());
}

TEST_F(FreeStateTest, ReturningOpensOnTheSongAndDifficultyPlayed) {
  GetGameData().SetReturnToSongList(true);
  GetGameData().songId = 27;
  // Song 27 offers one difficulty, so the stored 3 is out of range and has to come down to 0. The
  // category starts at 0 to show that entering changes it to 1.
  GetGameData().difficulty = 3;
  room->freeCategory = 0;
  room->SwitchState(kStateFree, true);
  free->Enter(record);
  EXPECT_EQ(room->freeCategory, 1) << "the category of the song returned to";
  EXPECT_EQ(free->selectedRow, 2);
  EXPECT_EQ(free->difficulty, 0) << "kept within the song's one difficulty";
  // Entering uses the flag up, so a later visit does not jump to this song again.
  EXPECT_FALSE(GetGameData().GetReturnToSongList());

  ASSERT_TRUE(RunTo(&CMyRoom::CFree::SongList, 120));
  Frame({kPadCross});
  for (int32_t n = 0; n < 120 && room->current == free; ++n) Frame();
  EXPECT_EQ(room->shiftTarget, kShiftFreeCategory);
}

}  // namespace
}  // namespace MyRoom
