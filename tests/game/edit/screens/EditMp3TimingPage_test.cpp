// The MP3 timing page: the offset's steps and clamp at +-9 min 59.999 s,
// its digits and sign, the arrows at the limits, and what confirming
// stores.
#include "game/edit/screens/EditMp3TimingPage.h"

#include <gtest/gtest.h>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/SpriteRecord.h"
#include "tests/game/edit/screens/ToolMenuFixture.h"

namespace {

// Tests the offset arithmetic on its own first, then the page built on it, driven a frame at a
// time with pad presses. The page takes the edit's preroll in seconds into offsetMs, steps the
// digit chosen by offsetDigit, and on confirming writes the result back as seconds. Digits count
// from the left: 0 is minutes, 1 and 2 are seconds, 3 to 5 are milliseconds, so digit 2 turns
// 12345 into 13345.
TEST(EditMp3Offset, StepsClampAtNineMinutesFiftyNineSecondsEitherWay) {
  struct Case {
    int32_t ms, digit, direction, want;
  };
  const Case cases[] = {
      {599999, 0, 1, 599999},     // minutes up at the top
      {599999, 5, 1, 599999},     // a millisecond up at the top
      {540000, 0, 1, 599999},     // 9:00.000 + 1 min
      {-599999, 0, -1, -599999},  // the bottom
      {-540001, 0, -1, -599999},
      {0, 3, -1, -100},  // below zero
      {-5, 4, 1, 5},     // through zero
      {12345, 2, 1, 13345},
      {12345, 6, 1, 12345},  // no such digit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit::StepOffset(c.ms, c.digit, c.direction), c.want) << c.ms << " digit " << c.digit;
  }
}

// The sign is kept apart from the digits: -61234 is 1 min 01.234 s, so it splits into 1, 0, 1, 2,
// 3, 4 with negative set. Zero counts as not negative.
TEST(EditMp3Offset, ANegativeOffsetShowsTheDigitsOfItsSize) {
  struct Case {
    int32_t ms;
    int32_t digits[6];
    bool negative;
  };
  const Case cases[] = {
      {599999, {9, 5, 9, 9, 9, 9}, false}, {-61234, {1, 0, 1, 2, 3, 4}, true},
      {-700000, {9, 5, 9, 9, 9, 9}, true},  // clamped first
      {0, {0, 0, 0, 0, 0, 0}, false},      {-7, {0, 0, 0, 0, 0, 7}, true},
  };
  for (const Case& c : cases) {
    const edit::OffsetDigits digits = edit::SplitOffset(c.ms);
    EXPECT_EQ(digits.negative, c.negative) << c.ms;
    for (int32_t d = 0; d < 6; ++d) EXPECT_EQ(digits.value[d], c.digits[d]) << c.ms << " digit " << d;
  }
}

class EditMp3TimingPageTest : public edit_test::ToolMenuFixture {
 protected:
  void SetUp() override {
    ToolMenuFixture::SetUp();
    edit->SetSong(CKruEditData::kUserSong);
    session->songSource = CKruEditSession::kSongUserMp3;
  }
  // Keeps the page's answer of the latest frame, which stays 0 until the page is done.
  void PageFrame(std::initializer_list<int32_t> presses = {}) {
    FrameOf([this] { lastAnswer = session->RunMp3TimingPage(); }, presses);
  }
  static int32_t Frame(int32_t id) {
    ui::SpriteRecord record{};
    ui::GetSpriteManager().GetSpriteRecord(CKruEditSession::kSpriteGroup, id, record);
    return record.frame;
  }
  static bool Visible(int32_t id) { return ui::GetSpriteManager().IsVisible(CKruEditSession::kSpriteGroup, id) != 0; }
  int32_t lastAnswer = 0;
};

TEST_F(EditMp3TimingPageTest, UpOnTheMinutesAtTheTopClampsAndGreysTheUpArrow) {
  edit->SetPreroll(599.999f);
  // From step -2 the first frame reads the preroll into offsetMs and selects digit 0, so
  // SetPreroll has to come before it.
  session->mp3PageStep = -2;
  PageFrame();
  ASSERT_EQ(session->offsetMs, 599999) << "the preroll in whole milliseconds";
  EXPECT_EQ(session->offsetDigit, 0);
  PageFrame({kPadUp});
  EXPECT_EQ(session->offsetMs, 599999);
  EXPECT_EQ(Frame(32), 47) << "the up arrow cannot step further";
  EXPECT_EQ(Frame(33), 46);
  // Sprites 41 to 46 show the six digits from the left, each with frame 31 plus its value.
  EXPECT_EQ(Frame(41), 31 + 9) << "9 minutes";
  EXPECT_FALSE(Visible(40)) << "no minus sign";
  PageFrame({kPadDown});
  // One minute down is 599999 - 60000; now there is room above again, so the up arrow returns to
  // its normal frame.
  EXPECT_EQ(session->offsetMs, 539999);
  EXPECT_EQ(Frame(32), 46);
}

TEST_F(EditMp3TimingPageTest, ANegativeOffsetShowsTheMinusSignAndOnlyTheSelectedHighlight) {
  session->mp3PageStep = -2;
  PageFrame();
  PageFrame({kPadRight});
  PageFrame({kPadRight});
  PageFrame({kPadRight});
  EXPECT_EQ(session->offsetDigit, 3);
  PageFrame({kPadDown});
  EXPECT_EQ(session->offsetMs, -100);
  EXPECT_TRUE(Visible(40));
  EXPECT_EQ(Frame(44), 31 + 1) << "the hundreds digit of the size";
  // Sprites 47 to 52 are the highlights, one per digit; with digit 3 selected, 50 alone may be
  // visible.
  for (int32_t digit = 0; digit < 6; ++digit) EXPECT_EQ(Visible(47 + digit), digit == 3) << digit;
}

TEST_F(EditMp3TimingPageTest, ConfirmingStoresOnlyAChangeButAlwaysAsksForARefresh) {
  struct Case {
    bool change;
    float preroll;
  };
  for (const Case c : {Case{false, 1.5f}, Case{true, 1.501f}}) {
    SCOPED_TRACE(c.change);
    edit->SetPreroll(1.5f);
    session->mp3PageStep = -2;
    PageFrame();
    if (c.change) {
      // Five steps right lead from the minutes to the single milliseconds, so one press up makes
      // 1500 ms into 1501.
      for (int32_t k = 0; k < 5; ++k) PageFrame({kPadRight});
      PageFrame({kPadUp});
    }
    PageFrame({kPadCircle});
    EXPECT_TRUE(edit->NeedsRefresh());
    // The page may need a few more frames after CIRCLE before it answers; the limit keeps a page
    // that never answers from hanging the test.
    for (int32_t frame = 0; frame < 5 && lastAnswer == 0; ++frame) PageFrame();
    EXPECT_EQ(lastAnswer, 1);
    EXPECT_FLOAT_EQ(edit->GetPreroll(), c.preroll);
    EXPECT_EQ(ui::GetSpriteManager().GetSpriteIndex(CKruEditSession::kSpriteGroup, 41), -1) << "the sprites went";
    lastAnswer = 0;
  }
}

}  // namespace
