// The room's main menu in a running room: TRIANGLE opens the menu window,
// CROSS asks to leave, every entry is confirmed by a question (the timer
// question first while a timer is armed), notices close popups, the
// absence reward pays once, and the MP3 theater hands back an open window.
#include "game/room/core/CKruVRMainMenu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "game/app/save/CKruSaveData.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/activities/CKruVRNtSleepTimer.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/core/VRTaskFactory.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/room/core/RoomFixture.h"
#include "tests/game/room/core/RoomTaskProbe.h"

namespace {

using namespace LumisongRoom;
using Menu = CKruVRMainMenu;
using room_test::ProbeTask;

class RoomMainMenu : public room_test::RoomFixture {
 protected:
  // The UI context is static and outlives the room, so windows left open by one case are cleared
  // here and again in TearDown.
  void SetUp() override {
    RoomFixture::SetUp();
    standInActivities = true;
    LoadDataProgramTexts();
    ui::CUiContext::Reset();
  }
  void TearDown() override {
    RoomFixture::TearDown();
    ui::CUiContext::Reset();
  }
  // The room with a stand-in room base (and its script), then entered.
  void EnterWithBase() {
    CVRRoom* room = CVRRoom::GetInstance();
    ASSERT_NE(room, nullptr);
    base = new ProbeTask(log, "base", 3, kTaskBase, true);
    script = new ProbeTask(log, "script", 4, kTaskScript, true);
    // The script hangs below the base, and the base is in the context before EnterRoom, so a popup
    // that holds the room is expected to suspend both.
    IVRTask::AddChild(base, script);
    room->context.roomBase = base;
    EnterRoom();
  }
  // One frame as the program runs it: the pad, the mode, then the UI
  // context's windows.
  void Step(std::initializer_list<int32_t> buttons = {}) {
    // A button's number is its bit: button 3 gives 1 << 3 = 8, and several buttons are or'ed into
    // one mask.
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    GetPadState()->pressed = static_cast<int16_t>(mask);
    GetPadState()->repeat = static_cast<int16_t>(mask);
    Frame();
    // Cleared right after the frame, so a press lasts exactly one frame and is already gone when
    // the windows update.
    GetPadState()->pressed = 0;
    GetPadState()->repeat = 0;
    ui::CUiContext::Update(record.frameTime);
  }
  template <class Done>
  bool StepUntil(Done done) {
    // `done` is asked after each step, so at least one step runs even when the condition holds
    // already. The bound of 120 turns a popup that never comes into a failed expectation instead
    // of a hang.
    for (int32_t i = 0; i < 120; ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }
  // The cast is unchecked. It relies on the factory making a Menu for the main menu, which the
  // first test below verifies with a dynamic_cast.
  static Menu& MainMenu() { return *static_cast<Menu*>(Sequence().mainMenu); }
  // Frames until `popup` has opened.
  bool UntilShown(int32_t popup) {
    // `popup` is set as soon as the popup is asked for, while its window opens some frames later;
    // only popupShown tells that it is open.
    return StepUntil([&] { return MainMenu().popup == popup && MainMenu().popupShown != 0; });
  }
  // Frames until no popup is left (closed and its successor, if any, set).
  bool UntilNone() {
    return StepUntil([&] { return MainMenu().popup == Menu::kPopupNone && MainMenu().closing == 0; });
  }
  // Opens the menu window and decides `entry`.
  void ChooseEntry(int32_t entry) {
    // Must start with no popup open. A failed ASSERT leaves only this helper and not the calling
    // test, which goes on to its own wait and fails there as well.
    Step({kPadTriangle});
    ASSERT_TRUE(UntilShown(Menu::kPopupMenu));
    ui::CUiListMenu* list = ui::CUiContext::GetWindowList(Menu::kMenuWindowId, 0);
    ASSERT_NE(list, nullptr);
    // The cursor is set directly instead of by direction buttons, so the entry does not depend on
    // where the list starts.
    list->Select(entry);
    Step({kPadCircle});
    EXPECT_EQ(MainMenu().selectedEntry, entry);
  }
  // The shown question's lines.
  static std::string QuestionLine(int32_t windowId, int32_t row) {
    ui::CUiListMenu* list = ui::CUiContext::GetWindowList(windowId, 0);
    // A missing window or row gives a text that matches no question, so the comparison fails with
    // a readable message instead of reading through a null pointer.
    if (list == nullptr || row >= list->GetCount()) return "<none>";
    return list->GetItem(row)->text;
  }
  // Every line of the window stands in a row of its own: none is cut.
  static void ExpectEveryLineShown(int32_t windowId, int32_t lines) {
    const ui::UiWindow* window = ui::CUiContext::FindWindow(windowId);
    ASSERT_NE(window, nullptr) << windowId;
    EXPECT_EQ(ui::CUiContext::GetWindowList(windowId, 0)->GetCount(), lines) << windowId;
    EXPECT_GE(window->rowsA, lines) << windowId;
  }
  // An alarm timer task in the room's alarm-timer list, active or waiting.
  void GiveAlarmTimer(bool active) {
    alarm = new ProbeTask(log, "alarm", 2, kTaskAlarmTimer, false);
    alarm->initialized = 1;
    alarm->state = active ? kTaskActive : kTaskInactive;
    Room().context.alarmTimer = alarm;
  }

  // The pointers are set anew by each EnterWithBase, and `alarm` by GiveAlarmTimer, so in a
  // looping test they belong to the current case only.
  ProbeTask::Log log;
  ProbeTask* base = nullptr;
  ProbeTask* script = nullptr;
  ProbeTask* alarm = nullptr;
};

// Works on the task alone, without entering a room. The delete flag stays 0, and the task is
// destroyed by the test that created it, through DestroyVRTask.
TEST_F(RoomMainMenu, TheFactoryMakesTheMainMenuAsItsOwnersTask) {
  IVRTask* task = CreateMenuTask(kMenuMain);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->id, kTaskMainMenu);
  EXPECT_EQ(task->priority, 7);
  EXPECT_EQ(task->deleteFlag, 0);
  EXPECT_NE(dynamic_cast<Menu*>(task), nullptr);
  EXPECT_EQ(task->Init(), 1);
  EXPECT_EQ(static_cast<Menu*>(task)->popup, Menu::kPopupNone);
  // Exit twice: the sequence calls it again when the room ends.
  task->Exit();
  task->Exit();
  DestroyVRTask(task);
}

TEST_F(RoomMainMenu, TriangleOpensTheMenuWindowAndCrossClosesItWithoutAQuestion) {
  EnterWithBase();
  EXPECT_FALSE(IsMenuWindowBusy());
  Step({kPadTriangle});
  // The request and the open window are two stages: after this one step the popup is set and the
  // window is asked for, but only the wait below sees it open.
  EXPECT_EQ(MainMenu().popup, Menu::kPopupMenu);
  EXPECT_EQ(MainMenu().windowRequested, 1);
  EXPECT_TRUE(IsMenuWindowBusy()) << "busy from the request on";
  ASSERT_TRUE(UntilShown(Menu::kPopupMenu));
  EXPECT_EQ(base->state, kTaskSuspended);
  EXPECT_EQ(script->state, kTaskSuspended);
  const ui::UiWindow* window = ui::CUiContext::FindWindow(Menu::kMenuWindowId);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->x, Menu::kMenuX);
  EXPECT_EQ(window->y, Menu::kMenuY);
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(Menu::kMenuWindowId, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), Menu::kEntryCount);
  // Row, entry and text id run in step: row 2 shows the text kTextMainMenuLabel0 + 2. The check
  // against an empty text is needed because two missing texts would compare equal.
  for (int32_t entry = 0; entry < Menu::kEntryCount; ++entry) {
    EXPECT_STREQ(list->GetItem(entry)->text, GetRoomText(kTextMainMenuLabel0 + entry)) << entry;
    EXPECT_STRNE(list->GetItem(entry)->text, "") << entry;
  }
  EXPECT_STREQ(list->GetTitle(), GetRoomText(kTextMainMenuTitle));

  Step({kPadCross});
  // CROSS only starts the closing. The window is gone and the base and script run again once
  // UntilNone has seen it through.
  EXPECT_EQ(MainMenu().closing, 1);
  ASSERT_TRUE(UntilNone());
  EXPECT_FALSE(ui::CUiContext::WindowExists(Menu::kMenuWindowId));
  // None of the question windows may have followed the menu: closing it is neither a request to
  // leave nor a choice of entry.
  for (int32_t id : {Menu::kLeaveWindowId, Menu::kEntryWindowId, Menu::kTimerWindowId}) {
    EXPECT_FALSE(ui::CUiContext::WindowExists(id)) << id;
  }
  EXPECT_FALSE(IsMenuWindowBusy());
  EXPECT_EQ(base->state, kTaskActive);
  EXPECT_EQ(script->state, kTaskActive);
  EXPECT_FALSE(IsLeaveRequested());
  EXPECT_EQ(Sequence().requestedMenu, kMenuNone);
}

TEST_F(RoomMainMenu, CrossWithNoPopupAsksToLeaveAndOnlyYesLeaves) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    SetUp();
    EnterWithBase();
    Step({kPadCross});
    ASSERT_TRUE(UntilShown(Menu::kPopupLeave));
    EXPECT_EQ(QuestionLine(Menu::kLeaveWindowId, 0), GetRoomText(kTextMainMenuAskLeave));
    ExpectEveryLineShown(Menu::kLeaveWindowId, 1);
    EXPECT_EQ(base->state, kTaskSuspended);
    // CIRCLE answers yes and CROSS no, in this question and in the others below.
    Step({yes ? kPadCircle : kPadCross});
    ASSERT_TRUE(UntilNone());
    EXPECT_FALSE(ui::CUiContext::WindowExists(Menu::kLeaveWindowId));
    EXPECT_EQ(IsLeaveRequested(), yes);
    // No keeps the room; yes leaves it suspended while it fades out.
    EXPECT_EQ(base->state, yes ? kTaskSuspended : kTaskActive);
    TearDown();
  }
}

TEST_F(RoomMainMenu, AQuestionWhoseWindowCannotBeMadeCountsAsNo) {
  EnterWithBase();
  // Both window slots of the UI context taken.
  for (int32_t id : {20, 21}) ASSERT_EQ(ui::CUiContext::CreateSizedWindow(id, 1, 4, 0, -1.0f, -1.0f, 4.0f, 2.0f), 1);
  Step({kPadCross});
  // The window never opens, so UntilShown would wait in vain; the refusal shows as `closing` while
  // the popup is still kPopupLeave.
  ASSERT_TRUE(StepUntil([&] { return MainMenu().closing != 0; }));
  EXPECT_EQ(MainMenu().popup, Menu::kPopupLeave);
  ASSERT_TRUE(UntilNone());
  EXPECT_FALSE(IsLeaveRequested());
  EXPECT_EQ(base->state, kTaskActive);
}

TEST_F(RoomMainMenu, EachEntryIsAskedWithItsOwnQuestionAndYesAsksTheSequenceForIt) {
  for (int32_t entry = 0; entry < Menu::kEntryCount; ++entry) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(testing::Message() << "entry " << entry << (yes ? " yes" : " no"));
      SetUp();
      EnterWithBase();
      ChooseEntry(entry);
      ASSERT_TRUE(UntilShown(Menu::kPopupEntry));
      // Entries 0 and 1 have a question text of their own, and the others share one. Each takes
      // the entry's label as its argument.
      const int32_t format = entry == 0   ? kTextMainMenuAskEntry0
                             : entry == 1 ? kTextMainMenuAskEntry1
                                          : kTextMainMenuAskEntry;
      char expected[80];
      std::snprintf(expected, sizeof expected, GetRoomText(format), GetRoomText(kTextMainMenuLabel0 + entry));
      EXPECT_EQ(QuestionLine(Menu::kEntryWindowId, 0), expected);
      // The comparison above would also pass for a question text without a place for the label, as
      // both sides are built from the same text. This makes sure that the label is really in it.
      EXPECT_NE(QuestionLine(Menu::kEntryWindowId, 0).find(GetRoomText(kTextMainMenuLabel0 + entry)),
                std::string::npos);
      EXPECT_FALSE(ui::CUiContext::WindowExists(Menu::kMenuWindowId));
      ExpectEveryLineShown(Menu::kEntryWindowId, 1);
      Step({yes ? kPadCircle : kPadCross});
      ASSERT_TRUE(UntilNone());
      // An entry's number is also the menu asked for: yes on entry 3 requests menu 3, while no
      // leaves kMenuNone.
      EXPECT_EQ(Sequence().requestedMenu, yes ? entry : kMenuNone);
      // After yes the base stays suspended, since the switch to the chosen activity comes next.
      EXPECT_EQ(base->state, yes ? kTaskSuspended : kTaskActive);
      TearDown();
    }
  }
}

TEST_F(RoomMainMenu, AnArmedTimerIsAskedAboutFirstForEntriesItStandsIn) {
  struct Case {
    bool alarmActive;
    int32_t entry;
    int32_t popup;
  };
  // With a waiting alarm timer, entries 0 to 2 go straight to their own question and entries 3 to
  // 7 ask about the timer first. With an active one, entries 0 to 2 ask about it too.
  constexpr Case kCases[] = {
      {false, 0, Menu::kPopupEntry}, {false, 1, Menu::kPopupEntry}, {false, 2, Menu::kPopupEntry},
      {false, 3, Menu::kPopupTimer}, {false, 4, Menu::kPopupTimer}, {false, 5, Menu::kPopupTimer},
      {false, 6, Menu::kPopupTimer}, {false, 7, Menu::kPopupTimer}, {true, 0, Menu::kPopupTimer},
      {true, 1, Menu::kPopupTimer},  {true, 2, Menu::kPopupTimer},  {true, 7, Menu::kPopupTimer},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.entry << " alarm " << c.alarmActive);
    SetUp();
    EnterWithBase();
    GiveAlarmTimer(c.alarmActive);
    // The armed flag and kind are set directly and no real timer is in the context, so the
    // question is expected to name the time as 00:00.
    SetTimerArmed(true);
    SetArmedTimerKind(c.alarmActive ? 2 : 0);
    ChooseEntry(c.entry);
    ASSERT_TRUE(UntilShown(c.popup));
    if (c.popup == Menu::kPopupTimer) {
      ExpectEveryLineShown(Menu::kTimerWindowId, 2);
      EXPECT_EQ(QuestionLine(Menu::kTimerWindowId, 0), "Timer set: 00:00");
      char kind[80];
      std::snprintf(kind, sizeof kind, GetRoomText(kTextTimerQuestionKind),
                    GetRoomText(kTextArmedTimerLabel0 + (c.alarmActive ? 2 : 0)));
      EXPECT_EQ(QuestionLine(Menu::kTimerWindowId, 1), kind);
    }
    TearDown();
  }
  // Without an armed timer an active alarm timer asks nothing.
  SetUp();
  EnterWithBase();
  GiveAlarmTimer(true);
  ChooseEntry(7);
  EXPECT_TRUE(UntilShown(Menu::kPopupEntry));
}

// Asked from the menu, the timer question leads back to the menu after either answer. Yes also
// stops the timers, so choosing entry 1 again reaches the entry's question; after no the flag is
// still set and the timer question comes up again.
TEST_F(RoomMainMenu, TheTimerQuestionFromTheMenuReopensTheMenuAndYesStopsTheTimers) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    SetUp();
    EnterWithBase();
    GiveAlarmTimer(true);
    SetTimerArmed(true);
    SetArmedTimerKind(2);
    ChooseEntry(1);
    ASSERT_TRUE(UntilShown(Menu::kPopupTimer));
    EXPECT_EQ(base->state, kTaskSuspended);
    Step({yes ? kPadCircle : kPadCross});
    ASSERT_TRUE(UntilShown(Menu::kPopupMenu));
    EXPECT_EQ(IsTimerArmed(), !yes);
    EXPECT_EQ(base->state, kTaskSuspended) << "the room stays held between the two popups";
    EXPECT_EQ(Sequence().requestedMenu, kMenuNone);
    // After yes the same entry is asked about directly.
    ui::CUiContext::GetWindowList(Menu::kMenuWindowId, 0)->Select(1);
    Step({kPadCircle});
    ASSERT_TRUE(UntilShown(yes ? Menu::kPopupEntry : Menu::kPopupTimer));
    TearDown();
  }
}

TEST_F(RoomMainMenu, TheTimerQuestionNamesTheArmedTimeAndYesDisarmsTheRealTimers) {
  struct Case {
    int32_t kind;   // the timer armed last
    float seconds;  // the countdown's length
    const char* time;
  };
  // The alarm shows its hour and minute, 8 and 5 as 08:05. A countdown shows whole minutes: 600
  // seconds give 10:00, and 299 seconds, 4.98 minutes, give 04:00, so the rest is dropped and not
  // rounded.
  const Case kCases[] = {
      {kArmedAlarmTimer, 0.0f, "Timer set: 08:05"},
      {kArmedSleepTimer, 600.0f, "Timer set: 10:00"},
      {kArmedNavigateTimer, 299.0f, "Timer set: 04:00"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    SetUp();
    EnterWithBase();
    auto* alarmTimer = CreateVRTask<CKruVRAlarmTimer>();
    auto* countdown = CreateVRTask<CKruVRNtSleepTimer>();
    ASSERT_NE(alarmTimer, nullptr);
    ASSERT_NE(countdown, nullptr);
    Room().context.alarmTimer = alarmTimer;
    Room().context.ntSleepTimer = countdown;
    if (c.kind == kArmedAlarmTimer) {
      alarmTimer->Arm(8, 5, nullptr);
    } else {
      countdown->Arm(c.kind, nullptr, c.seconds);
    }
    // CROSS without a popup takes the shortest way to the timer question, with no entry to choose.
    Step({kPadCross});
    ASSERT_TRUE(UntilShown(Menu::kPopupTimer));
    EXPECT_EQ(QuestionLine(Menu::kTimerWindowId, 0), c.time);
    Step({kPadCircle});
    ASSERT_TRUE(UntilNone());
    EXPECT_FALSE(IsTimerArmed());
    // Both timers must end inactive, whichever of the two was armed.
    EXPECT_EQ(alarmTimer->state, kTaskInactive);
    EXPECT_EQ(countdown->state, kTaskInactive);
    TearDown();
  }
}

TEST_F(RoomMainMenu, CrossWithATimerArmedAsksAboutTheTimerAndNothingFollows) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    SetUp();
    EnterWithBase();
    SetTimerArmed(true);
    SetArmedTimerKind(1);
    Step({kPadCross});
    ASSERT_TRUE(UntilShown(Menu::kPopupTimer));
    // Remembers which way the question was reached. From CROSS the room simply goes on after the
    // answer; from an entry the menu window opens again.
    EXPECT_EQ(MainMenu().timerQuestionFromCross, 1);
    Step({yes ? kPadCircle : kPadCross});
    ASSERT_TRUE(UntilNone());
    // Ten more steps give a wrongly queued popup the time to appear before the checks below.
    for (int32_t i = 0; i < 10; ++i) Step();
    EXPECT_EQ(MainMenu().popup, Menu::kPopupNone);
    EXPECT_EQ(MainMenu().timerQuestionFromCross, 0);
    EXPECT_EQ(IsTimerArmed(), !yes);
    EXPECT_FALSE(IsLeaveRequested());
    EXPECT_EQ(base->state, kTaskActive);
    // With the timer stopped, CROSS asks to leave.
    Step({kPadCross});
    EXPECT_EQ(MainMenu().popup, yes ? Menu::kPopupLeave : Menu::kPopupTimer);
    TearDown();
  }
}

TEST_F(RoomMainMenu, ANoticeBecomingPendingClosesThePopupAndAnOpenRewardStillPays) {
  struct Case {
    int32_t notice;
    bool reward;  // the absence reward is open, else the menu window
  };
  // The menu window and the absence reward close for a notice in the same way, so both are
  // covered, and each of the three notices is raised at least once.
  constexpr Case kCases[] = {{1, false}, {2, false}, {3, true}, {1, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "notice " << c.notice << " reward " << c.reward);
    SetUp();
    // The sequence takes the flag from the kept room state.
    GetKeptRoomState().longAbsence = c.reward ? 1 : 0;
    EnterWithBase();
    if (c.reward) {
      ASSERT_TRUE(UntilShown(Menu::kPopupAbsenceReward));
    } else {
      Step({kPadTriangle});
      ASSERT_TRUE(UntilShown(Menu::kPopupMenu));
    }
    // Read while the popup is still open, because the very next step must both start the closing
    // and pay the reward, without any button.
    const uint32_t points = GetGameData().GetSaveData().GetPoints();
    (c.notice == 1 ? SetRoomNotice1 : c.notice == 2 ? SetRoomNotice2 : SetRoomNotice3)(true);
    Step();
    EXPECT_EQ(MainMenu().closing, 1);
    // An open reward closed by a notice still pays its 1000 points and clears the absence flag, so
    // it is neither lost nor offered again. The menu window pays nothing.
    EXPECT_EQ(GetGameData().GetSaveData().GetPoints(), points + (c.reward ? 1000u : 0u));
    EXPECT_EQ(IsLongAbsenceNoticed(), false);
    ASSERT_TRUE(UntilNone());
    EXPECT_FALSE(IsMenuWindowBusy());
    EXPECT_EQ(base->state, kTaskActive);
    // While the notice waits, the buttons open nothing.
    Step({kPadTriangle});
    EXPECT_EQ(MainMenu().popup, Menu::kPopupNone);
    TearDown();
  }
}

// While a notice is shown, TRIANGLE and CROSS must both be ignored. The same TRIANGLE after the
// flags are cleared shows that they were what held the menu back.
TEST_F(RoomMainMenu, NothingIsChosenWhileTheRoomBaseShowsANotice) {
  EnterWithBase();
  SetRoomNoticeShown(true);
  SetRoomNotice1(true);
  Step({kPadTriangle});
  Step({kPadCross});
  EXPECT_EQ(MainMenu().popup, Menu::kPopupNone);
  SetRoomNoticeShown(false);
  SetRoomNotice1(false);
  Step({kPadTriangle});
  EXPECT_EQ(MainMenu().popup, Menu::kPopupMenu);
}

TEST_F(RoomMainMenu, AfterSixHoursAwayTheRewardAddsPointsOnceAndRenewsTheLastVisit) {
  EnterWithBase();
  CKruSaveData& save = GetGameData().GetSaveData();
  // Kept to show later that the visit has moved on by at least the 21600 seconds the clock is set
  // forward.
  const uint64_t firstVisit = save.GetRoomVisit(nullptr);
  platform::kernel::advanceManualClock(int64_t{21600} * 1000000);
  // A switch to an activity notices the absence; back in the main menu the
  // reward opens by itself.
  SwitchTo(kMenuSleepTimer);
  ASSERT_TRUE(IsLongAbsenceNoticed());
  SwitchTo(kMenuMain);
  ASSERT_TRUE(UntilShown(Menu::kPopupAbsenceReward));
  EXPECT_EQ(QuestionLine(Menu::kRewardWindowId, 0), GetRoomText(kTextAbsenceReward0));
  EXPECT_EQ(QuestionLine(Menu::kRewardWindowId, 1), GetRoomText(kTextAbsenceReward1));
  ExpectEveryLineShown(Menu::kRewardWindowId, 2);
  EXPECT_EQ(save.GetPoints(), 0u) << "paid only when decided";
  Step({kPadCircle});
  EXPECT_EQ(save.GetPoints(), 1000u);
  EXPECT_EQ(save.GetTotalPoints(), 1000u);
  // The visit is stamped now, six hours and a few frames after the first.
  const auto clock = std::make_unique<CKruSaveData>();
  // A second save stamped at the same clock gives the expected value. The two agree only because
  // no step, which could move the clock, comes between the payment and this call.
  clock->StampRoomVisit();
  EXPECT_EQ(save.GetRoomVisit(nullptr), clock->GetRoomVisit(nullptr));
  EXPECT_GE(save.GetRoomVisit(nullptr), firstVisit + 21600);
  EXPECT_FALSE(save.RoomVisitExpired());
  EXPECT_FALSE(IsLongAbsenceNoticed());
  ASSERT_TRUE(UntilNone());
  // A second reward would have to open within these steps; the points are compared once more to
  // show that it was paid once.
  for (int32_t i = 0; i < 10; ++i) Step();
  EXPECT_EQ(MainMenu().popup, Menu::kPopupNone);
  EXPECT_EQ(save.GetPoints(), 1000u);
}

// The points stop at 9,999,999 and the total at 99,999,999. From 9,998,999 the 1000 points land
// exactly on the ceiling; from 9,999,500 they would make 10,000,500 and are held there; a full
// count stays as it is.
TEST_F(RoomMainMenu, TheRewardStopsAtThePointCeilings) {
  struct Case {
    uint32_t points, total, expectedPoints, expectedTotal;
  };
  constexpr Case kCases[] = {
      {0, 0, 1000, 1000},
      {9998999, 99998999, 9999999, 99999999},
      {9999500, 99999500, 9999999, 99999999},
      {9999999, 99999999, 9999999, 99999999},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.points);
    CKruSaveData& save = GetGameData().GetSaveData();
    save.SetPoints(c.points);
    save.SetTotalPoints(c.total);
    // The menu is never initialized and has no window here: paying needs only the save data.
    Menu menu;
    menu.GiveAbsenceReward();
    EXPECT_EQ(save.GetPoints(), c.expectedPoints);
    EXPECT_EQ(save.GetTotalPoints(), c.expectedTotal);
  }
}

TEST_F(RoomMainMenu, AfterTheMp3TheaterAndAnotherActivityTheMenuWindowOpensAtOnce) {
  EnterWithBase();
  SwitchTo(kMenuMp3Theater);
  SwitchTo(kMenuAlarmClock);
  // The flag is set on leaving the theater for another activity and is used up by the next return
  // to the main menu, which then opens its window without TRIANGLE. Going straight back to the
  // main menu does not open it.
  EXPECT_EQ(MainMenu().backFromMp3Theater, 1);
  SwitchTo(kMenuMain);
  EXPECT_EQ(MainMenu().backFromMp3Theater, 0);
  EXPECT_EQ(MainMenu().popup, Menu::kPopupMenu);
  ASSERT_TRUE(UntilShown(Menu::kPopupMenu));
  // Straight back from the theater, or from any other activity, no window.
  SwitchTo(kMenuMp3Theater);
  SwitchTo(kMenuMain);
  EXPECT_EQ(MainMenu().popup, Menu::kPopupNone);
  SwitchTo(kMenuLayoutChange);
  SwitchTo(kMenuMain);
  EXPECT_EQ(MainMenu().popup, Menu::kPopupNone);
}

// Window texts are game text, two bytes a text column; ASCII takes one.
size_t Columns(const char* text) { return (std::strlen(text) + 1) / 2; }

// Columns rounds up, so a text of 7 bytes takes (7 + 1) / 2 = 4 columns. Each text is held against
// the column count of the window it stands in.
TEST_F(RoomMainMenu, EveryTextFitsItsWindow) {
  for (int32_t entry = 0; entry < Menu::kEntryCount; ++entry) {
    EXPECT_LE(Columns(GetMainMenuLabel(entry)), static_cast<size_t>(Menu::kMenuColumns)) << entry;
  }
  EXPECT_LE(Columns(GetRoomText(kTextMainMenuTitle)), static_cast<size_t>(Menu::kMenuColumns));
  for (int32_t id : {kTextAbsenceReward0, kTextAbsenceReward1}) {
    EXPECT_LE(Columns(GetRoomText(id)), static_cast<size_t>(Menu::kRewardColumns)) << id;
  }
  // The widest numbers and every timer kind.
  char line[80];
  // Two-digit fields are at their widest with 99 and 99, even though no clock shows that time.
  std::snprintf(line, sizeof line, GetRoomText(kTextTimerQuestionTime), 99, 99);
  EXPECT_LE(Columns(line), static_cast<size_t>(Menu::kTimerColumns)) << line;
  for (int32_t kind = 0; kind < 3; ++kind) {
    EXPECT_STRNE(GetArmedTimerLabel(kind), "") << kind;
    std::snprintf(line, sizeof line, GetRoomText(kTextTimerQuestionKind), GetArmedTimerLabel(kind));
    EXPECT_LE(Columns(line), static_cast<size_t>(Menu::kTimerColumns)) << line;
  }
  // 3 and 8 are the first numbers past the timer kinds and the menu entries; a label out of range
  // is an empty text and not a null pointer.
  EXPECT_STREQ(GetArmedTimerLabel(3), "");
  EXPECT_STREQ(GetMainMenuLabel(8), "");
}

}  // namespace
