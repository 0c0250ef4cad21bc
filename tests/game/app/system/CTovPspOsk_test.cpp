#include "game/app/system/CTovPspOsk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/system/CSysDialogState.h"
#include "game/app/system/UpdateSystemDialogs.h"

namespace {

std::u16string Utf16Of(const CTovPspOsk& osk) { return reinterpret_cast<const char16_t*>(osk.GetText(0)); }

// Frames as the program runs them: the user's Update, then the dialog step
// while a dialog is up. Answers the frames until Update said 1.
int RunFrames(CTovPspOsk& osk) {
  for (int frame = 1; frame <= 20; ++frame) {
    if (osk.Update()) return frame;
    if (CSysDialogState::IsActive()) UpdateSystemDialogs(CSysDialogState::Get(), 1);
  }
  return -1;
}

TEST(CTovPspOskTest, KindIsKeyboardForTheObjectsLife) {
  CSysDialogState::Set(kSysDialogNone);
  {
    CTovPspOsk osk;
    EXPECT_EQ(CSysDialogState::Get(), kSysDialogKeyboard);
    EXPECT_EQ(osk.Update(), 0);  // not open yet
  }
  EXPECT_EQ(CSysDialogState::Get(), kSysDialogNone);
}

TEST(CTovPspOskTest, EnteredTextComesBackInBothForms) {
  platform::utility::setOskAnswer("R\xC3\xA9na \xE3\x81\x82", true, 2);
  CTovPspOsk osk;
  ASSERT_EQ(osk.Open("old"), 0);
  EXPECT_EQ(Utf16Of(osk), u"old");
  EXPECT_GT(RunFrames(osk), 1);
  EXPECT_EQ(osk.IsAccepted(), 1);
  EXPECT_EQ(Utf16Of(osk), u"R\u00e9na \u3042");
  EXPECT_STREQ(static_cast<const char*>(osk.GetText(1)), "R\xC3\xA9na \xE3\x81\x82");
  EXPECT_EQ(osk.GetTextBytes(), 12);
  EXPECT_EQ(osk.GetResultLength(), 9);
  EXPECT_EQ(osk.GetText(2), nullptr);
}

TEST(CTovPspOskTest, LimitBoundsTheTextAndCancelIsNotAccepted) {
  platform::utility::setOskAnswer("abcdefghijklmnopqrstuvwxyz", true);
  CTovPspOsk limited;
  limited.SetLimit(5);
  limited.Open(nullptr);
  RunFrames(limited);
  EXPECT_EQ(Utf16Of(limited), u"abcde");

  platform::utility::setOskAnswer("other", false);
  CTovPspOsk cancelled;
  cancelled.Open("kept");
  RunFrames(cancelled);
  EXPECT_EQ(cancelled.IsAccepted(), 0);
  EXPECT_STREQ(static_cast<const char*>(cancelled.GetText(1)), "kept");
}

TEST(CTovPspOskTest, InitialTextIsCutAtTheLastWholeCharacterIn30Units) {
  const struct {
    std::string text;
    size_t units;
  } cases[] = {
      {std::string(30, 'a'), 30},
      {std::string(31, 'a'), 30},
      // 29 units then a pair: the pair does not fit whole.
      {std::string(29, 'a') + "\xF0\x9F\x8E\xB5", 29},
      {std::string(28, 'a') + "\xF0\x9F\x8E\xB5", 30},
  };
  for (const auto& c : cases) {
    CTovPspOsk osk;
    osk.Open(c.text.c_str());
    EXPECT_EQ(Utf16Of(osk).size(), c.units) << c.text;
    // Shut the started keyboard down before the next one.
    RunFrames(osk);
  }
}

TEST(CTovPspOskTest, OpenIsMarkedEvenWhenThePlatformRefuses) {
  CTovPspOsk first;
  ASSERT_EQ(first.Open("a"), 0);
  CTovPspOsk second;
  EXPECT_EQ(second.Open("b"), SCE_UTILITY_ERROR_INVALID_STATUS);
  // The keyboard is the first one's: the second sees it shut down only
  // when it is.
  EXPECT_EQ(second.Update(), 0);
  RunFrames(first);
  EXPECT_EQ(second.Update(), 1);
}

}  // namespace
