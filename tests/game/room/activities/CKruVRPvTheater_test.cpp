// The music-video theater in its two roles: the room's stub leaves the room
// at once with its state kept; the theater mode, after each music video,
// moves through the play sequence by the play scene's instruction (RIGHT,
// LEFT, CROSS), hands every music video to the play mode with the theater's
// singers (the two-singer rule) and gives the room its own singers back.
#include "game/room/activities/CKruVRPvTheater.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/GamePool.h"
#include "game/app/ModeId.h"
#include "game/room/activities/PvSequence.h"
#include "game/room/activities/PvTheaterMode.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/room/core/RoomFixture.h"

namespace {

using namespace LumisongRoom;

constexpr int32_t kRoomFirst = 5;
constexpr int32_t kRoomSecond = 7;
constexpr int32_t kTheaterModule = 3;

class PvTheaterTest : public room_test::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    LoadDataProgramTexts();
    ui::CUiContext::Reset();
    PvSequence& sequence = GetPvSequence();
    ClearPvSequenceFlags(sequence);
    sequence.queue.Clear();
    CKruSaveData& save = GetGameData().GetSaveData();
    SaveEntry entry;
    entry.Reset();
    save.SetFirstSelection(kRoomFirst, entry);
    save.SetSecondSelection(kRoomSecond, entry);
    // The same module for both: the theater's second singer wears another.
    save.SetTheaterFirst(kTheaterModule, entry);
    save.SetTheaterSecond(kTheaterModule, entry);
  }
  void TearDown() override {
    if (GetPvTheater() != nullptr) {
      theater.phase = kModeLeave;
      PvTheaterMode(&theater);
    }
    ClearPvSequenceFlags(GetPvSequence());
    RoomFixture::TearDown();
  }

  // The sequence as the play mode leaves it: a list of `ids` running, entry
  // `index` just shown, `instruction` set by the play scene.
  static void AfterPlay(const std::vector<int32_t>& ids, int32_t index, int32_t instruction) {
    PvSequence& sequence = GetPvSequence();
    sequence.queue.Clear();
    for (int32_t id : ids) sequence.queue.AddSongText(id, "video");
    sequence.running = 1;
    sequence.listStarted = 1;
    GetGameData().SetTheaterPlayIndex(index);
    GetGameData().SetTheaterResult(instruction);
  }

  // One visit of the theater mode from its first step; true once it has
  // handed over to another mode.
  bool Visit() {
    theater = ModeRecord{};
    theater.kind = kModeTask;
    theater.active = 1;
    theater.function = &PvTheaterMode;
    for (int32_t i = 0; i < kFrameLimit; ++i) {
      platform::kernel::advanceManualClock(kFrameMicroseconds);
      theater.absoluteTime = static_cast<uint64_t>(GetAppTime());
      theater.frameTime = TakeAppFrameTime();
      theater.function(&theater);
      ui::GetSpriteManager().Update(theater.frameTime);
      if (theater.function != &PvTheaterMode) return true;
    }
    return false;
  }

  ModeRecord theater{};
};

TEST_F(PvTheaterTest, ChoosingTheTheaterInTheRoomLeavesAtOnceWithTheRoomKept) {
  for (const int64_t secondsAway : {int64_t{0}, int64_t{21600}}) {
    SCOPED_TRACE(secondsAway);
    SetUp();
    EnterRoom();
    GetGameData().GetSaveData().StampRoomVisit();
    platform::kernel::advanceManualClock(secondsAway * 1000000);
    RequestMenu(kMenuPvTheater);
    ASSERT_TRUE(RunUntil([&] { return record.function != &RoomMode; }));
    EXPECT_EQ(record.function, &PvTheaterMode);
    EXPECT_EQ(record.phase, kModeEnter);
    EXPECT_TRUE(IsKeepRoomState());
    // A long absence the theater noticed waits for the room's next visit.
    EXPECT_EQ(GetKeptRoomState().longAbsence, secondsAway >= 21600 ? 1 : 0);
    TearDown();
  }
}

TEST_F(PvTheaterTest, EachMusicVideoOfAListGoesToThePlayModeWithTheTheatersSingers) {
  struct Step {
    const char* what;
    int32_t instruction;  // what the play scene left
    int32_t index;        // the entry it played
    int32_t expectedIndex;
    int32_t song;
    int32_t playType;
    int32_t nextInstruction;
    bool hasPrevious, hasNext;
  };
  const std::vector<int32_t> ids = {12, 20, 31};
  const Step steps[] = {
      {"RIGHT after the first", kPvPlayNext, 0, 1, 20, 3, kPvPlayNext, true, true},
      {"LEFT after the second", kPvPlayPrevious, 1, 0, 12, 3, kPvPlayNext, false, true},
      {"RIGHT to the last", kPvPlayNext, 1, 2, 31, 3, kPvPlayEnd, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    AfterPlay(ids, step.index, step.instruction);
    ASSERT_TRUE(Visit());
    CGameData& game = GetGameData();
    EXPECT_EQ(theater.function, GetModeFunction(ModeId::kPlay));
    EXPECT_EQ(game.GetTheaterPlayIndex(), step.expectedIndex);
    EXPECT_EQ(game.songId, step.song);
    EXPECT_EQ(game.GetPlayType(), step.playType);
    EXPECT_EQ(game.GetTheaterResult(), step.nextInstruction);
    EXPECT_EQ(game.HasTheaterPrevious(), step.hasPrevious);
    EXPECT_EQ(game.HasTheaterNext(), step.hasNext);
    const CKruSaveData& save = game.GetSaveData();
    EXPECT_EQ(save.GetFirstSelectionId(), kTheaterModule);
    EXPECT_EQ(save.GetSecondSelectionId(), kSecondSingerFallback);
    EXPECT_EQ(save.GetTheaterSecondId(), kSecondSingerFallback) << "the rule is written back";
    EXPECT_TRUE(IsKeepRoomState());
    EXPECT_EQ(GetPvSequence().running, 1);
  }
  // The room's own singers were saved on the first visit only.
  EXPECT_EQ(GetPvSequence().savedModules[0], kRoomFirst);
  EXPECT_EQ(GetPvSequence().savedModules[1], kRoomSecond);
}

TEST_F(PvTheaterTest, AOneEntryListWithRepeatPlaysItsMusicVideoAgainAsTypeFour) {
  AfterPlay({9}, 0, kPvPlayNext);
  GetPvSequence().repeat = 1;
  for (int32_t round = 0; round < 3; ++round) {
    ASSERT_TRUE(Visit());
    EXPECT_EQ(GetGameData().GetPlayType(), 4);
    EXPECT_EQ(GetGameData().songId, 9);
    EXPECT_EQ(GetGameData().GetTheaterPlayIndex(), 0);
    EXPECT_EQ(GetGameData().GetTheaterResult(), kPvPlayNext) << "repeat: another follows";
    EXPECT_TRUE(GetGameData().HasTheaterNext());
  }
}

TEST_F(PvTheaterTest, CrossEndsTheSequenceAndTheWayBackGivesTheRoomItsSingers) {
  AfterPlay({12, 20}, 0, kPvPlayNext);
  ASSERT_TRUE(Visit());
  ASSERT_EQ(GetGameData().GetSaveData().GetFirstSelectionId(), kTheaterModule);
  // The play scene's CROSS.
  GetGameData().SetTheaterResult(kPvPlayEnd);
  EXPECT_FALSE(Visit()) << "the menus load without a disc here";
  CKruVRPvTheater* shown = GetPvTheater();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(GetPvSequence().running, 0);
  EXPECT_EQ(GetGameData().GetTheaterPlayIndex(), 0);
  EXPECT_NE(shown->GetState(), CKruVRPvTheater::kStateStartPv);
  shown->LeaveToRoom();
  EXPECT_TRUE(shown->IsLeaving());
  EXPECT_EQ(GetPvTheaterSuccessor(), &RoomMode);
  const CKruSaveData& save = GetGameData().GetSaveData();
  EXPECT_EQ(save.GetFirstSelectionId(), kRoomFirst);
  EXPECT_EQ(save.GetSecondSelectionId(), kRoomSecond);
  EXPECT_EQ(GetPvSequence().roomSelectionsSaved, 0);
  theater.phase = kModeLeave;
  PvTheaterMode(&theater);
  EXPECT_EQ(theater.function, &RoomMode);
  EXPECT_EQ(GetPvTheater(), nullptr);
}

TEST_F(PvTheaterTest, AKeyboardThePoolCannotHoldCountsAsCancelled) {
  CKruVRPvTheater* theater = new CKruVRPvTheater(false);
  ASSERT_NE(theater, nullptr);
  theater->playLists[0].SetName("MINE");
  theater->playLists[0].AddSongText(4, "video");
  std::vector<void*> blocks;
  for (uint32_t size = 1u << 20; size >= 16; size /= 2) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  // Renaming the list: the keyboard cannot be made.
  theater->Close(CKruVRPvTheater::kStateNameList);
  for (int32_t i = 0; i < 4 && theater->GetState() != CKruVRPvTheater::kStateEditList; ++i) theater->Update();
  for (void* block : blocks) FreeToGamePool(block);
  EXPECT_EQ(theater->GetState(), CKruVRPvTheater::kStateEditList) << "back to the list, as after a cancel";
  EXPECT_STREQ(theater->GetList(0).GetName(), "MINE");
  delete theater;
}

}  // namespace

// The theater's menus driven as the mode drives them, a frame at a time,
// with the UI context's windows.
class PvTheaterMenuTest : public PvTheaterTest {
 protected:
  void SetUp() override {
    PvTheaterTest::SetUp();
    // Sprite records without a drawing context: the theater's marks are
    // created and shown, nothing is drawn.
    ui::GetSpriteManager().Init(nullptr);
    menus = new CKruVRPvTheater(false);
    ASSERT_NE(menus, nullptr);
    menus->playLists[0].SetName("MINE");
    menus->playLists[0].AddSongText(4, "video four");
    menus->playLists[0].AddSongText(9, "video nine");
  }
  void TearDown() override {
    if (menus != nullptr) {
      menus->Exit();
      delete menus;
    }
    PvTheaterTest::TearDown();
  }
  void Step(std::initializer_list<int32_t> buttons = {}) {
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    GetPadState()->pressed = static_cast<int16_t>(mask);
    GetPadState()->repeat = static_cast<int16_t>(mask);
    platform::kernel::advanceManualClock(kFrameMicroseconds);
    const float dt = TakeAppFrameTime();
    menus->SetTime(dt, GetAppTime());
    updated = menus->Update();
    GetPadState()->pressed = 0;
    GetPadState()->repeat = 0;
    ui::CUiContext::Update(dt);
    ui::GetSpriteManager().Update(dt);
  }
  // Frames until state `state` runs (its window opened and still).
  bool Reach(int32_t state) {
    for (int32_t i = 0; i < 240; ++i) {
      Step();
      if (menus->GetState() == state && menus->GetSubStep() == CKruVRPvTheater::kRunning) return true;
    }
    return false;
  }
  void Choose(int32_t row) {
    ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
    ASSERT_NE(list, nullptr);
    list->Select(row);
    Step({kPadCircle});
  }

  CKruVRPvTheater* menus = nullptr;
  int32_t updated = 1;
};

TEST_F(PvTheaterMenuTest, WithoutExtraContentRInTheGameListEndsInTheLoadFailedMessageAndCircleGoesBack) {
  menus->ShowStage();
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateTop));
  Choose(0);
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStatePickGame));
  Step({kPadR});
  // The extra-content list loads (state 11) and finds nothing.
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateMessage)) << "state " << menus->GetState();
  EXPECT_EQ(menus->GetMessage(), 10);
  Step({kPadCross});
  EXPECT_EQ(menus->GetSubStep(), CKruVRPvTheater::kRunning) << "message 10 ignores CROSS";
  Step({kPadCircle});
  EXPECT_TRUE(Reach(CKruVRPvTheater::kStatePickGame));
}

TEST_F(PvTheaterMenuTest, PlayingAListWithoutAnyAsksToMakeOne) {
  menus->ShowStage();
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateTop));
  // Init counts the lists it loads; here the one list is given.
  ASSERT_EQ(menus->GetListCount(), 0);
  Choose(1);
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateMessage));
  EXPECT_EQ(menus->GetMessage(), 5) << "no list yet: make one?";
}

TEST_F(PvTheaterMenuTest, CancelInTheTopMenuAsksAndCircleLeavesForTheRoomWithItsSingers) {
  CKruSaveData& save = GetGameData().GetSaveData();
  PvSequence& sequence = GetPvSequence();
  SaveEntry entry;
  entry.Reset();
  sequence.savedModules[0] = kRoomFirst;
  sequence.savedModules[1] = kRoomSecond;
  sequence.savedEntries[0] = entry;
  sequence.savedEntries[1] = entry;
  sequence.roomSelectionsSaved = 1;
  sequence.repeat = 1;
  save.SetFirstSelection(kTheaterModule, entry);
  save.SetSecondSelection(kSecondSingerFallback, entry);
  menus->ShowStage();
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateTop));
  Step({kPadCross});
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateMessage));
  EXPECT_EQ(menus->GetMessage(), 7);
  Step({kPadCircle});
  for (int32_t i = 0; i < 240 && updated != 0; ++i) Step();
  EXPECT_EQ(updated, 0) << "the theater leaves";
  EXPECT_EQ(GetPvTheaterSuccessor(), &RoomMode);
  EXPECT_EQ(save.GetFirstSelectionId(), kRoomFirst);
  EXPECT_EQ(save.GetSecondSelectionId(), kRoomSecond);
  EXPECT_EQ(sequence.repeat, 0);
  EXPECT_EQ(sequence.roomSelectionsSaved, 0);
}

TEST_F(PvTheaterMenuTest, APreviewThatCannotLoadAsksMessageTenAndCircleTakesModuleZeroWithTheTwoSingerRule) {
  SaveEntry entry;
  entry.Reset();
  // Extra-content module 200, which no memory stick here holds.
  GetGameData().GetSaveData().SetTheaterFirst(200, entry);
  GetGameData().GetSaveData().SetTheaterSecond(0, entry);
  menus->ShowStage();
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateTop));
  Choose(4);
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateSinger));
  EXPECT_EQ(menus->GetSingerModule(0), 200);
  Step({kPadSquare});
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateMessage)) << "state " << menus->GetState();
  EXPECT_EQ(menus->GetMessage(), 10);
  Step({kPadCircle});
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateSinger));
  EXPECT_EQ(menus->GetSingerModule(0), 0);
  EXPECT_EQ(menus->GetSingerModule(1), kSecondSingerFallback) << "0 and 0: the second wears 75";
}

TEST_F(PvTheaterMenuTest, StartAndSelectInThePlayListsFlipShuffleAndRepeatAndTheirMarksFollow) {
  // The saved list, as the theater's set-up reads it.
  menus->playLists[0].WriteMusicVideoList(GetGameData().GetSaveData(), 0);
  ASSERT_EQ(menus->LoadSavedLists(), 1);
  menus->ShowStage();
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStateTop));
  Choose(1);
  ASSERT_TRUE(Reach(CKruVRPvTheater::kStatePlayList));
  const PvSequence& sequence = GetPvSequence();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  struct Press {
    int32_t button;
    uint8_t shuffle, repeat;
  };
  const Press presses[] = {{kPadStart, 1, 0}, {kPadSelect, 1, 1}, {kPadStart, 0, 1}, {kPadSelect, 0, 0}};
  for (const Press& press : presses) {
    Step({press.button});
    EXPECT_EQ(sequence.shuffle, press.shuffle);
    EXPECT_EQ(sequence.repeat, press.repeat);
    // The marks: repeat 33, shuffle 34 (beside the repeat mark when both).
    EXPECT_EQ(sprites.IsVisible(16, 33), press.repeat);
    EXPECT_EQ(sprites.IsVisible(16, 34), press.shuffle);
  }
}
