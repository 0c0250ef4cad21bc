// The shift state: every target's handler, where it leads, and whether the
// destination is reset; the chain from the menu on to the song list.
#include "game/hub/core/CMyRoomShift.h"

#include <gtest/gtest.h>

#include "game/edit/session/EditModeEntry.h"
#include "game/hub/cards/CSharingScene.h"
#include "game/hub/scenes/CatalogueScene.h"
#include "game/hub/scenes/InstallScene.h"
#include "game/hub/scenes/NewGameScenes.h"
#include "game/hub/scenes/ProfileScene.h"
#include "game/play/PlayMode.h"
#include "game/room/core/RoomMode.h"
#include "tests/game/hub/core/HubRoomFixture.h"

namespace MyRoom::test {
namespace {

// Follows a shift from request to destination. RequestShift makes the shift state current and
// records the target; an update of that state then runs the target's handler, which enters another
// state, ends the hub with a next scene or opens the notice. The fixture's states log their calls
// as index and name, such as 1:Enter, and the tests compare those logs to prove the order. Taking
// the events also empties the log, which separates the request's calls from the update's.
struct TargetCase {
  int32_t target;
  ShiftKind kind;
  int32_t state;       // kEnterState: the destination
  bool reset;          // kEnterState: the destination's Reset runs
  ModeFunction scene;  // kLeaveHub: the next scene
};

// Among the targets that enter a state, only the menu skips the reset. A state of -1 means that
// the target has no destination state.
constexpr TargetCase kTargetCases[] = {
    {1, ShiftKind::kEnterState, kStateMenu, false, nullptr},
    {2, ShiftKind::kLeaveHub, -1, false, &EditModeEntry},
    {3, ShiftKind::kEnterState, kStateFree, true, nullptr},
    {4, ShiftKind::kLeaveHub, -1, false, &play::PlayMode},
    {5, ShiftKind::kEnterState, kStateModule, true, nullptr},
    {6, ShiftKind::kEnterState, kStateRoom, true, nullptr},
    {7, ShiftKind::kLeaveHub, -1, false, &LumisongRoom::RoomMode},
    {8, ShiftKind::kLeaveHub, -1, false, &ProfileScene},
    {9, ShiftKind::kLeaveHub, -1, false, &CatalogueScene},
    {10, ShiftKind::kLeaveHub, -1, false, &SharingScene},
    {11, ShiftKind::kSystemSave, -1, false, nullptr},
    {12, ShiftKind::kSystemSave, -1, false, nullptr},
    {13, ShiftKind::kEnterState, kStateOption, true, nullptr},
    {14, ShiftKind::kLeaveHub, -1, false, &InstallScene},
    {15, ShiftKind::kEnterState, kStateFreeCategory, true, nullptr},
    {16, ShiftKind::kEnterState, kStateModuleCategory, true, nullptr},
    {17, ShiftKind::kEnterState, kStateHelp, true, nullptr},
    {18, ShiftKind::kLeaveHub, -1, false, &SystemDataScene},
    {19, ShiftKind::kStartNotice, -1, false, nullptr},
};

TEST_F(HubRoomTest, EveryTargetRunsItsHandlerToItsSuccessor) {
  // Fails when the number of targets changes without this table following, so a new target cannot
  // go untested.
  ASSERT_EQ(std::size(kTargetCases), static_cast<size_t>(kShiftTargetCount));
  for (const TargetCase& c : kTargetCases) {
    SCOPED_TRACE(c.target);
    const ShiftTargetRow* row = FindShiftTarget(c.target);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, c.kind);
    // The save utility's run is not part of this test.
    if (c.kind == ShiftKind::kSystemSave) continue;

    Rebuild();
    // Set so that the notice case can show that the flag survives the first update.
    room->selectionReset = 1;
    ASSERT_TRUE(room->RequestShift(c.target));
    EXPECT_EQ(room->currentIndex, kStateShift);
    EXPECT_EQ(room->shiftTarget, c.target);
    // Drops what the request itself logged, leaving only the handler's calls to compare.
    TakeEvents();
    room->current->Update(record);
    const std::vector<std::string> events = TakeEvents();
    switch (c.kind) {
      case ShiftKind::kEnterState: {
        EXPECT_EQ(room->currentIndex, c.state);
        EXPECT_EQ(room->current, room->states[c.state]);
        const std::string s = std::to_string(c.state);
        // The destination is prepared first and entered last, with the reset in between where the
        // target asks for one. Entering before the reset would show as a different order.
        std::vector<std::string> expected = {s + ":Prepare"};
        if (c.reset) expected.push_back(s + ":Reset");
        expected.push_back(s + ":Enter");
        EXPECT_EQ(events, expected);
        EXPECT_EQ(room->finished, 0);
        break;
      }
      case ShiftKind::kLeaveHub:
        // Leaving the hub only marks it finished and names the next scene. The shift state stays
        // current and no other state is called.
        EXPECT_EQ(room->finished, 1);
        EXPECT_EQ(room->GetNextScene(), c.scene);
        EXPECT_EQ(room->currentIndex, kStateShift);
        EXPECT_TRUE(events.empty());
        break;
      case ShiftKind::kStartNotice:
        // Faded in from white, the notice open and waited for; the
        // selection notice is still pending.
        EXPECT_EQ(Shift().step, 2);
        EXPECT_EQ(room->fadePhase, kFadeIn);
        EXPECT_EQ(room->selectionReset, 1);
        EXPECT_EQ(room->currentIndex, kStateShift);
        EXPECT_EQ(room->finished, 0);
        break;
      default:
        break;
    }
  }
  // 0 and 20 lie just outside the valid targets 1 to 19.
  EXPECT_EQ(FindShiftTarget(0), nullptr);
  EXPECT_EQ(FindShiftTarget(20), nullptr);
}

// The request still lands in the shift state, but without a handler. An update then has nothing to
// run, reports true and leaves the hub where it is.
TEST_F(HubRoomTest, AnUnknownTargetLeavesNoHandler) {
  for (int32_t target : {0, -1, 20}) {
    room->RequestShift(target);
    EXPECT_EQ(Shift().handler, nullptr);
    EXPECT_TRUE(room->current->Update(record));
    EXPECT_EQ(room->currentIndex, kStateShift);
  }
}

// While the destination's Prepare is not ready, the update returns false and the shift stays
// current, so preparing is tried again on the next one. Once it is ready, the same update makes
// the switch.
TEST_F(HubRoomTest, APrepareNotReadyKeepsTheShiftWaiting) {
  State(kStateFree).ready = false;
  room->RequestShift(kShiftFree);
  EXPECT_FALSE(room->current->Update(record));
  EXPECT_FALSE(room->current->Update(record));
  EXPECT_EQ(room->currentIndex, kStateShift);
  State(kStateFree).ready = true;
  EXPECT_TRUE(room->current->Update(record));
  EXPECT_EQ(room->currentIndex, kStateFree);
  // A stepped handler that has switched does nothing more.
  EXPECT_TRUE(room->states[kStateShift]->Update(record));
}

TEST_F(HubRoomTest, TheMenuHandsOnToTheSongListOrTheOptions) {
  struct Case {
    // With both flags set the song list wins, as the third case shows.
    bool songList, options;
    int32_t next;  // the state after the second update
  } cases[] = {{true, false, kStateFree}, {false, true, kStateOption}, {true, true, kStateFree}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    Rebuild();
    GetGameData().SetReturnToSongList(c.songList);
    GetGameData().SetReturnToOptions(c.options);
    room->RequestShift(kShiftMenu);
    TakeEvents();
    room->current->Update(record);
    // The menu was entered, then left again for the shift.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"1:Prepare", "1:Enter", "1:Leave", "1:Hide"}));
    EXPECT_EQ(room->currentIndex, kStateShift);
    EXPECT_EQ(room->previousIndex, kStateMenu);
    // The second update carries out the shift that the menu requested.
    room->current->Update(record);
    EXPECT_EQ(room->currentIndex, c.next);
  }
}

}  // namespace
}  // namespace MyRoom::test
