/*
 * Drives the room's menu sequence a frame at a time and checks its state after each step. A menu
 * request is only recorded at first; later frames fade out where the menu calls for it, swap the
 * sequence's child for the new menu task, wait for that task to initialise and fade in again. The
 * tests follow this path through the step counters, the fade task and the current menu, and trace
 * the long-absence flag and the mode record through leaving the room. Tests that loop over cases
 * set up and tear down the fixture for each one.
 */
#include "game/room/core/CKruVRSequence.h"

#include <gtest/gtest.h>

#include "game/app/ModeId.h"
#include "game/room/core/CVRPlaceholderMenu.h"
#include "game/room/core/VRTaskFactory.h"
#include "game/room/support/CKruVRFade.h"
#include "tests/game/room/core/RoomFixture.h"
#include "tests/game/room/core/RoomTaskProbe.h"

namespace {

using namespace LumisongRoom;
using room_test::ProbeTask;

class RoomSequence : public room_test::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // Comes after the base set-up; a test that wants the factory's tasks clears it again before
    // EnterRoom.
    standInActivities = true;
  }
  // A room base with the room script under it, in place before the set-up.
  void GiveRoomABaseAndScript() {
    CVRRoom* room = CVRRoom::GetInstance();
    ASSERT_NE(room, nullptr);
    base = new ProbeTask(log, "base", 3, kTaskBase, true);
    script = new ProbeTask(log, "script", 4, kTaskScript, true);
    IVRTask::AddChild(base, script);
    // In place of the fixture's stand-in (not attached before the set-up).
    delete room->context.roomBase;
    room->context.roomBase = base;
  }
  // Frames until the sequence has performed the switch to `menu`.
  bool RunUntilSwitched(int32_t menu) {
    // The current menu changes at the swap and not at the request, so this waits out a fade-out as
    // well.
    return RunUntil([&] { return GetCurrentMenu() == menu; });
  }

  ProbeTask::Log log;
  // Both stay null unless GiveRoomABaseAndScript has run. Their delete flag is set, so the task
  // tree deletes them when it ends them and the tests must not.
  ProbeTask* base = nullptr;
  ProbeTask* script = nullptr;
};

TEST_F(RoomSequence, TheRoomStartsOnTheMainMenuWithEveryMenuTaskMadeOnce) {
  // The factory's own tasks.
  standInActivities = false;
  EnterRoom();
  CKruVRSequence& sequence = Sequence();
  ASSERT_NE(sequence.mainMenu, nullptr);
  EXPECT_EQ(sequence.firstChild, sequence.mainMenu);
  EXPECT_EQ(sequence.mainMenu->id, kTaskMainMenu);
  EXPECT_EQ(sequence.previousMenu, kMenuNone);
  EXPECT_EQ(sequence.requestedMenu, kMenuNone);
  // Indexed by menu number, so menu 0 has task id 8 and menu 7 has task id 6. The main menu's task
  // is checked separately above.
  constexpr int16_t kIds[kMenuTaskCount] = {8, 10, 9, 11, 16, 13, 17, 6};
  for (int32_t index = 0; index < kMenuTaskCount; ++index) {
    ASSERT_NE(sequence.menuTasks[index], nullptr) << index;
    EXPECT_EQ(sequence.menuTasks[index]->id, kIds[index]) << index;
    EXPECT_EQ(sequence.menuTasks[index]->priority, 8) << index;
    // With the flag clear, ending a menu task only detaches it, so the same object can be attached
    // again on a later switch.
    EXPECT_EQ(sequence.menuTasks[index]->deleteFlag, 0) << index;
  }
}

TEST_F(RoomSequence, EverySwitchFadesOutButTheOnesThatLeaveTheRoomWithTheirOwnFade) {
  struct Case {
    int32_t menu;
    bool fadesOut;
  };
  // Menus 3 and 4 are the two that switch without the sequence's fade-out.
  constexpr Case kCases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, true}, {6, true}, {7, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.menu);
    SetUp();
    EnterRoom();
    RequestMenu(c.menu);
    Frame();
    CKruVRFade* fade = GetFadeTask();
    // The step advances in the first frame whether or not a fade was started; only the fade and
    // the idle state tell the two kinds apart.
    EXPECT_EQ(Sequence().switchStep, 1);
    EXPECT_EQ(fade->state != 0, c.fadesOut);
    EXPECT_EQ(!IsRoomIdle(), c.fadesOut);
    if (c.fadesOut) { EXPECT_EQ(fade->direction, CKruVRFade::kFadeOut); }
    // The switch waits for the fade; then the new menu fades in from white.
    ASSERT_TRUE(RunUntilSwitched(c.menu));
    // At the swap the screen is fully covered after a fade-out. Without one the alpha is still 0,
    // as nothing has raised it.
    EXPECT_FLOAT_EQ(FadeAlpha(), c.fadesOut ? 255.0f : 0.0f);
    EXPECT_EQ(Sequence().firstChild, Sequence().menuTasks[c.menu]);
    Frame();
    EXPECT_EQ(Sequence().enterStep, 1);
    // The fade-in runs for every menu, including those that were not faded out.
    EXPECT_EQ(fade->direction, CKruVRFade::kFadeIn);
    EXPECT_FALSE(IsRoomIdle());
    ASSERT_TRUE(RunUntil([] { return IsRoomIdle(); }));
    EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
    TearDown();
  }
}

TEST_F(RoomSequence, ARequestForTheMenuShownIsIgnoredAndALaterRequestReplacesAnEarlierOne) {
  EnterRoom();
  RequestMenu(kMenuMain);
  // Nothing is left pending, so no later frame can start a switch from the main menu to itself.
  EXPECT_EQ(Sequence().switchPending, 0);
  EXPECT_EQ(Sequence().requestedMenu, kMenuNone);
  // No frame runs between the two requests, so the second overwrites the first before the sequence
  // acts on it.
  RequestMenu(kMenuSleepTimer);
  RequestMenu(kMenuAlarmClock);
  // Stops at the first menu other than the main one, so a detour through the sleep timer would
  // fail the next check.
  ASSERT_TRUE(RunUntil([] { return GetCurrentMenu() != kMenuMain; }));
  EXPECT_EQ(GetCurrentMenu(), kMenuAlarmClock);
  EXPECT_EQ(Sequence().previousMenu, kMenuMain);
}

TEST_F(RoomSequence, AMenuTaskThatTakesFramesToInitialiseKeepsTheScreenWhite) {
  EnterRoom();
  CKruVRSequence& sequence = Sequence();
  // The slot's task is destroyed and replaced before the request, because the switch attaches
  // whatever the slot holds.
  DestroyVRTask(sequence.menuTasks[kMenuNavigateTimer]);
  auto* slow = new ProbeTask(log, "navigate", 8, kTaskNavigateTimer, false, 5);
  sequence.menuTasks[kMenuNavigateTimer] = slow;
  RequestMenu(kMenuNavigateTimer);
  ASSERT_TRUE(RunUntilSwitched(kMenuNavigateTimer));
  int32_t whiteFrames = 0;
  // The limit of 20 ends the loop should the task never become ready; the count check below then
  // fails.
  while (sequence.enterStep == 0 && whiteFrames < 20) {
    EXPECT_FLOAT_EQ(FadeAlpha(), 255.0f);
    EXPECT_EQ(slow->state, 0);
    Frame();
    ++whiteFrames;
  }
  EXPECT_EQ(whiteFrames, 6);  // five calls not ready, the sixth ready
  EXPECT_EQ(slow->state, 1);
  EXPECT_EQ(GetFadeTask()->direction, CKruVRFade::kFadeIn);
}

TEST_F(RoomSequence, TheLongAbsenceIsNoticedOnlyByTheActivitiesThatLookAtTheClock) {
  struct Case {
    int32_t menu;
    int64_t secondsAway;
    bool noticed;
  };
  // The threshold is six hours, 6 * 3600 = 21600 seconds.
  constexpr Case kCases[] = {
      {kMenuMp3Theater, 21600, true},
      {kMenuPvTheater, 21600, true},
      {kMenuSleepTimer, 21600, true},
      {kMenuNavigateTimer, 21600, true},
      {kMenuAlarmClock, 21600, true},
      {kMenuLayoutChange, 21600, false},
      {kMenuPresent, 21600, false},
      {kMenuVisualLibrary, 21600, false},
      // Under six hours still when the switch comes, a fade later.
      {kMenuMp3Theater, 21598, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.menu << " after " << c.secondsAway << " s");
    SetUp();
    EnterRoom();
    // The absence is measured from this stamp, so the clock is moved forward only after it.
    GetGameData().GetSaveData().StampRoomVisit();
    // The clock counts microseconds: 21600 s is 21,600,000,000, too much for 32 bits, hence the
    // 64-bit field.
    platform::kernel::advanceManualClock(c.secondsAway * 1000000);
    SwitchTo(c.menu);
    // A fatal assertion inside a helper returns only from that helper, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    EXPECT_EQ(IsLongAbsenceNoticed(), c.noticed);
    // Back in the main menu the flag stays as it was.
    SwitchTo(kMenuMain);
    EXPECT_EQ(IsLongAbsenceNoticed(), c.noticed);
    TearDown();
  }
}

TEST_F(RoomSequence, TheLongAbsenceFlagIsKeptForTheNextVisitOnlyWhenTheRoomKeepsItsState) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    SetUp();
    EnterRoom();
    platform::kernel::advanceManualClock(int64_t{21600} * 1000000);
    SwitchTo(kMenuAlarmClock);
    ASSERT_TRUE(IsLongAbsenceNoticed());
    // Set before the leave request, since the flag is read on the way out.
    SetKeepRoomState(keep);
    RequestLeave();
    // By the time the phase reads leave, the state to keep has been stored; the room itself is
    // destroyed in the frame after.
    ASSERT_TRUE(RunUntil([&] { return record.phase == kModeLeave; }));
    EXPECT_EQ(GetKeptRoomState().longAbsence, keep ? 1 : 0);
    Frame();
    EXPECT_EQ(CVRRoom::PeekInstance(), nullptr);
    EXPECT_TRUE(GetGameData().GetSaveRequest());
    EXPECT_EQ(record.phase, kModeEnter);
    // The next visit starts with it and clears what was kept.
    record.function = &RoomMode;
    EnterRoom();
    EXPECT_EQ(IsLongAbsenceNoticed(), keep);
    EXPECT_EQ(GetKeptRoomState().keep, 0);
    EXPECT_EQ(GetKeptRoomState().longAbsence, 0);
    TearDown();
  }
}

// Serves as an address to compare with; the test body runs no frame after the hand-over.
void OtherMode(ModeRecord*) {}

TEST_F(RoomSequence, LeavingStoresNothingWithoutTheKeepFlagAndHandsOverToTheSuccessor) {
  struct Case {
    ModeFunction successor;  // set during the visit; null: none
    ModeFunction expected;
  };
  // With no successor set the room hands over to the hub.
  const Case cases[] = {{nullptr, GetModeFunction(ModeId::kHub)}, {&OtherMode, &OtherMode}};
  for (const Case& c : cases) {
    SetUp();
    // Cleared first, so that the request found at the end must come from this visit.
    GetGameData().SetSaveRequest(false);
    EnterRoom();
    if (c.successor != nullptr) SetRoomSuccessor(c.successor);
    // A marker value: storing the room state would overwrite it and clearing would reset it, so
    // finding 7 at the end rules out both.
    GetKeptRoomState().scriptId = 7;
    RequestLeave();
    EXPECT_TRUE(IsLeaveRequested());
    // The room ends only once the fade-out it started has ended.
    Frame();
    EXPECT_EQ(record.phase, kModeRun);
    ASSERT_TRUE(RunUntil([&] { return record.phase != kModeRun; }));
    EXPECT_FLOAT_EQ(FadeAlpha(), 255.0f);
    // This frame runs the leave phase, which destroys the room and resets the record so that the
    // successor starts from its enter phase.
    Frame();
    EXPECT_EQ(record.function, c.expected);
    EXPECT_EQ(record.phase, kModeEnter);
    EXPECT_EQ(record.active, 1);
    EXPECT_EQ(record.step, 0);
    EXPECT_TRUE(GetGameData().GetSaveRequest());
    EXPECT_EQ(CVRRoom::PeekInstance(), nullptr);
    EXPECT_EQ(GetKeptRoomState().longAbsence, 0);
    EXPECT_EQ(GetKeptRoomState().scriptId, 7) << "nothing stored, nothing cleared";
    TearDown();
  }
}

TEST_F(RoomSequence, TheRoomBaseAndScriptRunOnlyInTheMainMenu) {
  // Must precede EnterRoom, because the set-up attaches the base it finds in the context.
  GiveRoomABaseAndScript();
  EnterRoom();
  EXPECT_EQ(base->state, 1);
  EXPECT_EQ(script->state, 1);
  // Any menu task: both held from the switch on.
  RequestMenu(kMenuSleepTimer);
  ASSERT_TRUE(RunUntilSwitched(kMenuSleepTimer));
  EXPECT_EQ(base->state, 2);
  EXPECT_EQ(script->state, 2);
  // Waits until the fade task has stopped as well, to show that the end of the fade-in does not
  // release the base.
  ASSERT_TRUE(RunUntil([] { return IsRoomIdle() && GetFadeTask()->state == 0; }));
  EXPECT_EQ(base->state, 2);
  // Back to the main menu: the base at once, the script once the fade-in starts.
  RequestMenu(kMenuMain);
  ASSERT_TRUE(RunUntilSwitched(kMenuMain));
  EXPECT_EQ(base->state, 1);
  EXPECT_EQ(script->state, 2);
  Frame();
  EXPECT_EQ(Sequence().enterStep, 1);
  EXPECT_EQ(script->state, 1);
  // From the present the base waits for the fade-in too.
  SwitchTo(kMenuPresent);
  RequestMenu(kMenuMain);
  ASSERT_TRUE(RunUntilSwitched(kMenuMain));
  // At the same moment after the sleep timer the base was already at 1; here it is released one
  // frame later, together with the script.
  EXPECT_EQ(base->state, 2);
  EXPECT_EQ(script->state, 2);
  Frame();
  EXPECT_EQ(base->state, 1);
  EXPECT_EQ(script->state, 1);
}

TEST_F(RoomSequence, APlaceholderActivityGoesBackToTheMainMenuOnCircle) {
  struct Case {
    int32_t menu;
    int32_t button;
    int32_t decision;
  };
  constexpr Case kCases[] = {
      {kMenuLayoutChange, kPadCircle, kMenuMain}, {kMenuAlarmClock, kPadCircle, kMenuMain},
      {kMenuAlarmClock, kPadCross, kMenuNone},    {kMenuMain, kPadCross, CVRPlaceholderMenu::kLeaveRoom},
      {kMenuMain, kPadCircle, kMenuNone},
  };
  for (const Case& c : kCases) {
    // The task id is the same in every case, so the decision can depend only on the menu and the
    // button.
    CVRPlaceholderMenu task(kTaskAlarmClock, c.menu, GetMenuActivityName(c.menu));
    // Decide takes a bit mask of pressed buttons, not a button number.
    EXPECT_EQ(task.Decide(1u << c.button), c.decision) << c.menu << " " << c.button;
  }
  EXPECT_STREQ(GetMenuActivityName(kMenuVisualLibrary), "Visual library");

  EnterRoom();
  SwitchTo(kMenuPresent);
  // Held for a single frame and then cleared, so the press cannot act again on the main menu.
  GetPadState()->pressed = static_cast<int16_t>(1 << kPadCircle);
  Frame();
  *GetPadState() = CPadState{};
  ASSERT_TRUE(RunUntilSwitched(kMenuMain));
}

}  // namespace
