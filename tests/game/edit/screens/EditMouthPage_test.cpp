// The mouth movement page: mouth shapes along each text line, one line a
// call, existing shapes kept and each singer alternating on its own; and
// the page's way from its list through the question to the work.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CKruEditEventList.h"
#include "game/app/CPadState.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/edit/screens/ToolMenuFixture.h"

namespace {

constexpr int32_t kMouth[2] = {7, 11};

class EditMouthPageTest : public edit_test::ToolMenuFixture {
 protected:
  void SetUp() override {
    ToolMenuFixture::SetUp();
    edit->GetEventList()->ResetWithDefaults(true);
  }
  // A text line of `span` slots at `slot`.
  void PutLine(int32_t slot, int32_t span) {
    edit->SetCursorMeasure(0);
    edit->SetCursorSlot(slot);
    ASSERT_EQ(edit->PutTextLine("LA", span, 0, 0), 1);
  }
  // The mouth shapes of a singer at slots from..to (-1: none).
  std::vector<int32_t> Shapes(int32_t singer, int32_t from, int32_t to) const {
    std::vector<int32_t> shapes;
    for (int32_t slot = from; slot <= to; ++slot) {
      int32_t shape = -1;
      if (edit->GetEventList()->HasEvent(slot, kMouth[singer]) != 0) {
        edit->GetEventList()->GetMouthShape(singer, &shape, slot);
      }
      shapes.push_back(shape);
    }
    return shapes;
  }
};

TEST_F(EditMouthPageTest, AFiveSlotLineGetsOpenRestOpenAndTheOtherSingerNothing) {
  PutLine(16, 5);
  session->mouthTarget = 0;
  EXPECT_EQ(session->GenerateMouthForNextLine(0), 17);
  EXPECT_EQ(Shapes(0, 15, 21), (std::vector<int32_t>{-1, 0, -1, 8, -1, 0, -1}));
  EXPECT_EQ(Shapes(1, 15, 21), (std::vector<int32_t>(7, -1)));
  EXPECT_EQ(session->GenerateMouthForNextLine(17), -1) << "no further line";
}

TEST_F(EditMouthPageTest, ShapesAlreadyPutStayAndTheAlternationGoesOnAtTheNextFreeSlot) {
  PutLine(8, 8);
  ASSERT_EQ(edit->PutMouthShape(0, 3, 10), 1);
  session->mouthTarget = 2;
  session->GenerateMouthForNextLine(0);
  EXPECT_EQ(Shapes(0, 8, 15), (std::vector<int32_t>{0, -1, 3, -1, 8, -1, 0, -1}));
  EXPECT_EQ(Shapes(1, 8, 15), (std::vector<int32_t>{0, -1, 8, -1, 0, -1, 8, -1}));
}

// Lines are found one a call from where the search stands; a line at the
// last slot ends the search.
TEST_F(EditMouthPageTest, EachCallTakesTheNextLineUntilTheLastSlot) {
  PutLine(4, 3);
  PutLine(40, 2);
  session->mouthTarget = 1;
  struct Step {
    int32_t from, next;
  };
  for (const Step step : {Step{0, 5}, Step{5, 41}, Step{41, -1}, Step{4799, -1}, Step{4800, -1}, Step{-1, -1}}) {
    EXPECT_EQ(session->GenerateMouthForNextLine(step.from), step.next) << step.from;
  }
  EXPECT_EQ(Shapes(1, 4, 6), (std::vector<int32_t>{0, -1, 8}));
  EXPECT_EQ(Shapes(1, 40, 41), (std::vector<int32_t>{0, -1}));
}

TEST_F(EditMouthPageTest, ThePageAsksThenPutsTheShapesAndReturnsToTheMenu) {
  PutLine(16, 5);
  session->screenTarget = -2;
  session->pageMemory = 1;
  int32_t answer = 0;
  const auto frame = [&](std::initializer_list<int32_t> presses = {}) {
    FrameOf([&] { answer = session->RunMouthMovementPage(); }, presses);
  };
  const auto until = [&](int32_t target) {
    for (int32_t k = 0; k < 90 && session->screenTarget != target; ++k) frame();
    return session->screenTarget == target;
  };
  ASSERT_TRUE(until(0));
  frame();
  ASSERT_EQ(ui::CUiContext::GetWindowList(0, 0)->GetSelected(), 1) << "the choice made last";
  ui::CUiContext::GetWindowList(0, 0)->Select(2);
  frame({kPadCircle});
  frame();
  EXPECT_EQ(session->mouthTarget, 2);
  ASSERT_TRUE(until(3));
  frame();
  frame({kPadCircle});
  ASSERT_TRUE(until(10));
  EXPECT_EQ(Shapes(0, 16, 20), (std::vector<int32_t>{0, -1, 8, -1, 0}));
  EXPECT_EQ(Shapes(1, 16, 20), (std::vector<int32_t>{0, -1, 8, -1, 0}));
  frame({kPadCross});
  EXPECT_EQ(session->screenTarget, 10) << "the completion message waits for CIRCLE";
  frame({kPadCircle});
  for (int32_t k = 0; k < 60 && answer == 0; ++k) frame();
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(ui::CUiContext::IsDimmed(), 0);
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
}

}  // namespace
