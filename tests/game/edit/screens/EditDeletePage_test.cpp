// The event deletion page driven a frame at a time as the handler list runs
// it (the page, then the window input): the kinds each list's item flags,
// a declined confirmation back at the list it came from, and a deletion
// run under its messages back to the first list.
#include "game/edit/screens/EditDeletePage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>

#include "game/app/CKruEditData.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace {

using namespace edit;

constexpr float kFrame = 1.0f / 30.0f;

// The fixture stands in for the handler list: screenTarget holds the page's step, Frame advances
// it, and RunUntil and Decide build on Frame to walk from list to list. The session works on the
// chart through a plain pointer, so edit has to stay alive as long as the session uses it.
class EditDeletePageTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    session = std::make_unique<CKruEditSession>();
    edit = std::make_unique<CKruEditData>();
    edit->GetChart().modules[1] = 2;
    // With the defaults in place slot 0 holds a camera event, which the list test looks for after
    // each declined deletion.
    edit->GetEventList()->ResetWithDefaults(true);
    session->edit = edit.get();
    session->screenTarget = kDeleteOpen;
  }
  void TearDown() override {
    // The chart is detached and the session dropped before the texts and the base fixture's UI are
    // taken down. The text tables are set outside the session, so they are cleared by hand.
    session->edit = nullptr;
    session.reset();
    File::SetProgramTexts(nullptr, 0);
    ui::SetGameTextTables(nullptr, nullptr);
    ListWindowFixture::TearDown();
  }
  // One frame: the page, the window input with this frame's presses and
  // the UI's animation. The page's answer.
  int32_t Frame(std::initializer_list<int32_t> presses = {}) {
    Press(presses);
    // The page runs before the window input, so what a press decides in the window reaches the
    // page in the next frame at the earliest. That is why callers run more frames after a press.
    const int32_t left = session->RunEventDeletionPage();
    session->HandleWindowInput();
    Press({});
    ui::CUiContext::Step(kFrame, kFrame);
    ScreenPrintClear();  // the frame's text drawn
    return left;
  }
  // Frames until the page stands at `step` and its window takes input.
  void RunUntil(int32_t step) {
    // At a thirtieth of a second a frame, 90 frames give the page three seconds to arrive. An
    // answer other than 0 on the way fails, as the page would have ended early. If the page
    // already stands at the step, only the last frame below runs. The helper returns void because
    // gtest's fatal assertions require it.
    for (int32_t frame = 0; frame < 90 && session->screenTarget != step; ++frame) ASSERT_EQ(Frame(), 0);
    ASSERT_EQ(session->screenTarget, step);
    ASSERT_EQ(Frame(), 0);  // a window takes no input in the frame it opens
  }
  // The list's item `item` decided.
  void Decide(int32_t item) {
    ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
    ASSERT_NE(list, nullptr);
    // The cursor is set directly, so a case doesn't depend on counted DOWN presses; only the
    // decision itself goes through the pad.
    list->Select(item);
    Frame({kPadCircle});
  }
  std::set<int32_t> Flagged() const {
    std::set<int32_t> kinds;
    for (int32_t k = 0; k < kEditEventKinds; ++k)
      if (session->deleteKinds[k] != 0) kinds.insert(k);
    return kinds;
  }

  std::unique_ptr<CKruEditSession> session;
  std::unique_ptr<CKruEditData> edit;
};

std::set<int32_t> AllKinds() {
  std::set<int32_t> kinds;
  for (int32_t k = 0; k < kEditEventKinds; ++k) kinds.insert(k);
  return kinds;
}

TEST_F(EditDeletePageTest, EachListItemFlagsItsKinds) {
  constexpr int32_t kNone = -1;
  // Ten kinds of the first singer, then the second singer's ten in the same order. Kinds 12 and 13
  // both stand eighth in their ten, so item 1 for both singers flags exactly that pair.
  const std::set<int32_t> kSingerKinds = {1, 2, 20, 4, 7, 18, 16, 12, 14, 24, 8, 9, 21, 10, 11, 19, 17, 13, 15, 25};
  struct Case {
    int32_t choice;  // first list
    int32_t second;  // singer choice (both, first, second) or stage item
    int32_t third;   // singer-kind item
    std::set<int32_t> kinds;
  };
  // Item 0 of the stage list and of the singer-kind list flags all kinds of that list. The colour
  // marks flag no event kind but still lead to a confirmation.
  const Case cases[] = {
      {kDeleteEverything, kNone, kNone, AllKinds()},
      {kDeleteNotes, kNone, kNone, {kEventNote}},
      {kDeleteColourMarks, kNone, kNone, {}},
      {kDeleteStageEvents, 0, kNone, {kEventCamera, kEventStageSet, kEventStageEffect, kEventText}},
      {kDeleteStageEvents, 1, kNone, {kEventCamera}},
      {kDeleteStageEvents, 2, kNone, {kEventStageSet}},
      {kDeleteStageEvents, 3, kNone, {kEventStageEffect}},
      {kDeleteStageEvents, 4, kNone, {kEventText}},
      {kDeleteSingerEvents, 0, 0, kSingerKinds},
      {kDeleteSingerEvents, 0, 1, {12, 13}},
      {kDeleteSingerEvents, 1, 2, {2}},
      {kDeleteSingerEvents, 2, 2, {9}},
      {kDeleteSingerEvents, 1, 3, {20}},
      {kDeleteSingerEvents, 2, 4, {10}},
      {kDeleteSingerEvents, 1, 5, {24}},
      {kDeleteSingerEvents, 2, 6, {11}},
      {kDeleteSingerEvents, 1, 7, {18}},
      {kDeleteSingerEvents, 2, 8, {17}},
      {kDeleteSingerEvents, 1, 9, {1}},
      {kDeleteSingerEvents, 2, 10, {15}},
  };
  // All cases share one session and the flags are compared as an exact set, so a kind left over
  // from an earlier case fails the next one: notes must give the note kind alone right after
  // everything was flagged.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.choice << " " << c.second << " " << c.third);
    session->screenTarget = kDeleteOpen;
    RunUntil(kDeleteFirstList);
    Decide(c.choice);
    if (c.choice == kDeleteSingerEvents) {
      RunUntil(kDeleteSingerChoice);
      Decide(c.second);
      RunUntil(kDeleteKindList);
      // The list counts both, first, second from 0, while the session keeps -1 for both, 0 for the
      // first singer and 1 for the second.
      EXPECT_EQ(session->deleteSinger, c.second - 1);
      Decide(c.third);
    } else if (c.choice == kDeleteStageEvents) {
      RunUntil(kDeleteStageList);
      Decide(c.second);
    }
    // A choice made on the first list alone is confirmed at kDeleteConfirm, one that went through
    // a further list at kDeleteFinal.
    RunUntil(c.second == kNone ? kDeleteConfirm : kDeleteFinal);
    EXPECT_EQ(Flagged(), c.kinds);
    // Declined, back to the first list.
    Frame({kPadCross});
    // Declining leads back one list at a time, so a singer case needs CROSS on the kind list and
    // again on the singer choice, a stage case once on the stage list.
    for (int32_t frame = 0; frame < 90 && session->screenTarget != kDeleteFirstList; ++frame) {
      if (session->screenTarget == kDeleteKindList || session->screenTarget == kDeleteSingerChoice ||
          session->screenTarget == kDeleteStageList) {
        // The frame without a press comes first because a list that has just opened would ignore
        // the CROSS.
        Frame();
        Frame({kPadCross});
      } else {
        Frame();
      }
    }
    ASSERT_EQ(session->screenTarget, kDeleteFirstList);
    EXPECT_TRUE(edit->GetEventList()->HasEvent(0, kEventCamera)) << "nothing deleted";
  }
}

TEST_F(EditDeletePageTest, ADeclinedFinalConfirmationReturnsToItsListAtTheSameItem) {
  struct Case {
    int32_t choice, second, third;
    int32_t listStep, selected;
  };
  // Both items lie below the top of their list, so a list that merely reopened at item 0 would
  // fail. A third of -1 also selects the stage path below.
  const Case cases[] = {
      {kDeleteSingerEvents, 2, 6, kDeleteKindList, 6},
      {kDeleteStageEvents, 3, -1, kDeleteStageList, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    session->screenTarget = kDeleteOpen;
    RunUntil(kDeleteFirstList);
    Decide(c.choice);
    if (c.third >= 0) {
      RunUntil(kDeleteSingerChoice);
      Decide(c.second);
      RunUntil(kDeleteKindList);
      Decide(c.third);
    } else {
      RunUntil(kDeleteStageList);
      Decide(c.second);
    }
    RunUntil(kDeleteFinal);
    Frame({kPadCross});
    RunUntil(c.listStep);
    const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelected(), c.selected);
    EXPECT_FALSE(ui::CUiContext::IsDimmed());
    Frame({kPadCross});
    for (int32_t frame = 0; frame < 90 && session->screenTarget != kDeleteFirstList; ++frame) {
      // CROSS is repeated while the singer choice is up, so it lands once that window takes input.
      // The type is spelled out because a bare braced list can't be an operand of the conditional
      // operator.
      Frame(session->screenTarget == kDeleteSingerChoice ? std::initializer_list<int32_t>{kPadCross}
                                                         : std::initializer_list<int32_t>{});
    }
    ASSERT_EQ(session->screenTarget, kDeleteFirstList);
  }
}

// Everything deleted after the confirmation: the working message, the
// completion message CIRCLE closes, the first list again at the item chosen,
// and CROSS leaves the page.
TEST_F(EditDeletePageTest, AnAcceptedDeletionRunsUnderItsMessagesAndReturnsToTheFirstList) {
  CKruEditEventList& events = *edit->GetEventList();
  ASSERT_EQ(events.PutNote(1, 0, 40, 100.0f, 100.0f, 0.0f), 1);
  // Stage 3 replaces the default at slot 0, so reading stage 0 there afterwards shows that the
  // default was put back and the slot not just emptied.
  ASSERT_EQ(events.PutStageSet(3, 0), 1);
  edit->SetMeasureSlotFlag(4, 2, 3);
  RunUntil(kDeleteFirstList);
  Decide(kDeleteEverything);
  RunUntil(kDeleteConfirm);
  EXPECT_TRUE(ui::CUiContext::IsDimmed());
  Frame({kPadCircle});
  // The working message passes within these frames; at kDeleteDone the deletion must already be
  // complete, as the checks below read the chart while the message is still open.
  RunUntil(kDeleteDone);
  EXPECT_EQ(events.HasEvent(40, kEventNote), 0);
  int32_t stage = -1;
  ASSERT_EQ(events.GetStageSet(&stage, 0), 1);
  EXPECT_EQ(stage, 0) << "the default stage set at slot 0";
  EXPECT_EQ(edit->MeasureSlotFlag(4, 2), 0);
  for (int32_t frame = 0; frame < 10; ++frame) ASSERT_EQ(Frame({kPadCross}), 0) << "only CIRCLE closes the message";
  EXPECT_EQ(session->screenTarget, kDeleteDone);
  Frame({kPadCircle});
  RunUntil(kDeleteFirstList);
  EXPECT_FALSE(ui::CUiContext::IsDimmed());
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSelected(), kDeleteEverything);
  int32_t left = Frame({kPadCross});
  // The page may answer 0 for some frames after CROSS before it ends. The loop stops at the first
  // other answer, which must be 1, with window 0 already gone.
  for (int32_t frame = 0; frame < 60 && left == 0; ++frame) left = Frame();
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
}

}  // namespace
