// The note pattern page a frame at a time: the pattern the keys choose, a
// decision or a cancel a frame later, the preview's note buttons and the
// strip of measure 1 by its time signature, and the sprites gone at the
// end. The page writes nothing into the edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;

// Runs the page a frame at a time on a real session and edit. The session holds a plain pointer to
// the edit, and the fixture owns both.
class EditNotePatternPageTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    session->edit = edit.get();
    edit->SetSongLength(10);
  }
  // A failed ASSERT can leave a test with the page still open, so the ids the page uses, 32 to 61,
  // are deleted here rather than left in the shared sprite manager for the next test.
  void TearDown() override {
    for (int32_t id = 32; id <= 61; ++id) ui::GetSpriteManager().DeleteSprite(kGroup, id);
    session->edit = nullptr;
    ListWindowFixture::TearDown();
  }
  // Returns the page's result: 0 while it runs, 1 for a decision, -1 for a cancel. The pad is
  // released again before the frame ends, so the same key in two successive calls counts as two
  // presses.
  int32_t Frame(std::initializer_list<int32_t> presses = {}) {
    ScreenPrintClear();
    Press(presses);
    const int32_t result = session->UpdateNotePatternPage();
    Press({});
    ui::CUiContext::Step(kFrame, kFrame);
    return result;
  }
  // Existing and being shown are checked apart: the closing key must hide the sprites at once, and
  // the frame after it must delete them.
  static bool Exists(int32_t id) { return ui::GetSpriteManager().GetSpriteIndex(kGroup, id) >= 0; }
  static bool Shown(int32_t id) { return ui::GetSpriteManager().IsVisible(kGroup, id) != 0; }
  static float X(int32_t id) { return ui::GetSpriteManager().GetPositionX(kGroup, id); }
  static float Y(int32_t id) { return ui::GetSpriteManager().GetPositionY(kGroup, id); }

  // Declared before the session so that it is destroyed after it and the session's pointer never
  // outlives the edit.
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

TEST_F(EditNotePatternPageTest, TheKeysChooseAPatternAndCircleOrCrossEndThePageAFrameLater) {
  struct Case {
    const char* what;
    std::vector<int32_t> keys;  // one press a frame
    int32_t result, pattern;
  };
  // The pattern is 4 times the group, plus 1 for SQUARE's mirror and 2 for TRIANGLE's. Three
  // RIGHTs and both mirrors give 3 * 4 + 1 + 2 = 15; LEFT from group 0 gives 7 * 4 = 28, the last
  // of eight groups.
  const Case cases[] = {
      {"decided at once", {kPadCircle}, 1, 0},
      {"the fourth group, both mirrors",
       {kPadRight, kPadRight, kPadRight, kPadSquare, kPadTriangle, kPadCircle},
       1,
       15},
      {"LEFT from the first group wraps to the last", {kPadLeft, kPadCircle}, 1, 28},
      {"RIGHT from the last group wraps to the first", {kPadLeft, kPadRight, kPadCircle}, 1, 0},
      {"a new group clears the mirrors", {kPadSquare, kPadTriangle, kPadRight, kPadCircle}, 1, 4},
      {"a mirror toggled twice", {kPadSquare, kPadTriangle, kPadSquare, kPadCircle}, 1, 2},
      {"cancelled", {kPadRight, kPadCross}, -1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session->pageStep = 0;
    // Set beforehand so that the opening frame is seen to clear it; only a decision raises it
    // again.
    session->reloadPending = 1;
    edit->SetCursorMeasure(5);
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(session->reloadPending, 0);
    EXPECT_EQ(session->patternEntryMeasure, 5);
    edit->SetCursorMeasure(7);  // somewhere else meanwhile
    // The closing key's own frame still returns 0; the result comes with the next one.
    for (const int32_t key : c.keys) ASSERT_EQ(Frame({key}), 0);
    EXPECT_EQ(session->notePattern, c.pattern);
    EXPECT_EQ(session->reloadPending, c.result == 1 ? 1 : 0);
    for (int32_t id = 32; id <= 61; ++id) ASSERT_FALSE(Shown(id)) << id;
    EXPECT_EQ(Frame(), c.result);
    // Back at step 0, the next call opens the page afresh.
    EXPECT_EQ(session->pageStep, 0);
    EXPECT_EQ(edit->GetCursorMeasure(), c.result == 1 ? 7 : 5) << "a cancel goes back to the entry measure";
    for (int32_t id = 32; id <= 61; ++id) ASSERT_FALSE(Exists(id)) << id;
  }
}

// The applied pattern puts the cursor back where the page found it.
TEST_F(EditNotePatternPageTest, ACancelKeepsTheNotesAndADecisionIsWrittenByTheApply) {
  ASSERT_EQ(edit->PutNote(1, 0, 22, 100.0f, 100.0f, 0.0f), 1);
  edit->SetCursorMeasure(3);
  Frame();
  ASSERT_EQ(Frame({kPadCross}), 0);
  ASSERT_EQ(Frame(), -1);
  EXPECT_EQ(edit->GetEventList()->HasEvent(22, kEventNote), 1);
  // Opens the page a second time on the same session, with measure 3 as the entry measure again.
  Frame();
  Frame({kPadTriangle});
  Frame({kPadCircle});
  ASSERT_EQ(Frame(), 1);
  EXPECT_EQ(edit->GetEventList()->HasEvent(22, kEventNote), 1) << "the page writes nothing";
  // Moved off the entry measure so that the return to 3 below can only come from the apply.
  edit->SetCursorMeasure(8);
  session->ApplyNotePattern();
  EXPECT_EQ(edit->GetEventList()->HasEvent(22, kEventNote), 0);
  EXPECT_EQ(edit->GetEventList()->HasEvent(8, kEventNote), 1);
  EXPECT_EQ(edit->GetCursorMeasure(), 3);
  EXPECT_EQ(session->reloadPending, 0);
}

TEST_F(EditNotePatternPageTest, ThePreviewShowsThePatternsButtonsAndMeasureOnesSlots) {
  struct Case {
    int32_t signature;  // of measure 1
    std::vector<int32_t> grey;
    float secondMarkX;
  };
  // Signature 1 greys the strip's cells 4 to 7, signature 2 cells 6 and 7, signature 3 none.
  const Case cases[] = {{1, {4, 5, 6, 7}, 187.0f}, {2, {6, 7}, 239.0f}, {3, {}, 239.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    edit->SetTimeSignature(1, c.signature);
    session->pageStep = 0;
    Frame();
    for (int32_t cell = 4; cell < 8; ++cell) {
      const bool grey = std::find(c.grey.begin(), c.grey.end(), cell) != c.grey.end();
      // Cells 4 to 7 have the grey sprites 48 to 51.
      EXPECT_EQ(Shown(48 + cell - 4), grey) << cell;
    }
    EXPECT_FLOAT_EQ(X(35), c.secondMarkX);
    // Group 0 mirrored both ways: (156, 192) and (228, 192), buttons 3
    // pixels higher.
    Frame({kPadSquare});
    Frame({kPadTriangle});
    Frame();
    EXPECT_FLOAT_EQ(X(36), 156.0f);
    EXPECT_FLOAT_EQ(Y(36), 189.0f);
    EXPECT_FLOAT_EQ(X(37), 228.0f);
    EXPECT_FLOAT_EQ(Y(37), 189.0f);
    EXPECT_TRUE(Shown(32) && Shown(36) && Shown(37));
    // Closes the page so that the next signature starts from a new opening, without this round's
    // mirrors.
    Frame({kPadCross});
    ASSERT_EQ(Frame(), -1);
  }
}

}  // namespace
