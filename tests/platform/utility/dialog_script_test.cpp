// The dialog script of headless runs: what its lines say, where they are
// wrong, and the presets it sets frame by frame.
#include "platform/utility/dialog_script.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/utility/msg_dialog.h"

namespace {

using platform::utility::DialogAnswer;
using platform::utility::DialogScript;
using platform::utility::DialogUtility;

// Covers the answer words of each utility, with and without an update count. The comment line
// yields no answer, so 17 lines of text give 16 answers.
TEST(DialogScriptTest, ReadsEveryUtilitysAnswers) {
  const std::string text =
      "# answers of a save and a keyboard\n"
      "0 message yes\n"
      "0 message no 20\n"
      "3 message back\n"
      "4 savedata first\n"
      "4 savedata cancel 2\n"
      "5 savedata 1\n"
      "6 screenshot taken\n"
      "6 screenshot cancel\n"
      "6 screenshot 0x80110A01 3\n"
      "7 install install\n"
      "7 install cancel\n"
      "7 install -5\n"
      "8 netconf connect\n"
      "8 netconf back\n"
      "9 keyboard accept:MIKU 4\n"
      "9 keyboard cancel\n";
  DialogScript script;
  std::string error;
  ASSERT_TRUE(platform::utility::parseDialogScript(text, script, error)) << error;
  // One row per answer, in script order. An update count left out reads as 1. Only savedata and
  // keyboard use the cancel flag; for screenshot and install, cancel is the value 1. A savedata
  // answer without a number has the value -1, and a number after screenshot or install is taken as
  // the value itself.
  const struct {
    uint32_t frame;
    DialogUtility utility;
    int value;
    bool cancel;
    int updates;
    const char* text;
  } expected[] = {
      {0, DialogUtility::kMessage, 1, false, 1, ""},
      {0, DialogUtility::kMessage, 2, false, 20, ""},
      {3, DialogUtility::kMessage, 3, false, 1, ""},
      {4, DialogUtility::kSavedata, -1, false, 1, ""},
      {4, DialogUtility::kSavedata, -1, true, 2, ""},
      {5, DialogUtility::kSavedata, 1, false, 1, ""},
      {6, DialogUtility::kScreenshot, 2, false, 1, ""},
      {6, DialogUtility::kScreenshot, 1, false, 1, ""},
      {6, DialogUtility::kScreenshot, static_cast<int>(0x80110A01u), false, 3, ""},
      {7, DialogUtility::kInstall, 0, false, 1, ""},
      {7, DialogUtility::kInstall, 1, false, 1, ""},
      {7, DialogUtility::kInstall, -5, false, 1, ""},
      {8, DialogUtility::kNetconf, 0, false, 1, ""},
      {8, DialogUtility::kNetconf, 1, false, 1, ""},
      {9, DialogUtility::kKeyboard, 0, false, 4, "MIKU"},
      {9, DialogUtility::kKeyboard, 0, true, 1, ""},
  };
  // Stops the test on a mismatch, because the loop below runs over the script and would index past
  // the expected rows.
  ASSERT_EQ(script.size(), std::size(expected));
  for (size_t i = 0; i < script.size(); ++i) {
    const DialogAnswer& answer = script[i];
    EXPECT_EQ(answer.frame, expected[i].frame) << i;
    EXPECT_EQ(answer.utility, expected[i].utility) << i;
    EXPECT_EQ(answer.value, expected[i].value) << i;
    EXPECT_EQ(answer.cancel, expected[i].cancel) << i;
    EXPECT_EQ(answer.updates, expected[i].updates) << i;
    EXPECT_EQ(answer.text, expected[i].text) << i;
  }
}

TEST(DialogScriptTest, BadLinesAreNamedAndLeaveNoScript) {
  // The last row breaks the order of frames: they may repeat, as in the test above, but not go
  // back. Its first line is good, and still no answer is left in the script.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"message yes", "line 1: expected a frame number"},
      {"1 message", "line 1: expected message ANSWER [UPDATES]"},
      {"1 message yes 2 3", "line 1: expected message ANSWER [UPDATES]"},
      {"1 message maybe", "line 1: \"maybe\" is no answer of message"},
      {"1 message 1", "line 1: \"1\" is no answer of message"},
      {"1 savedata -1", "line 1: \"-1\" is no answer of savedata"},
      {"1 screenshot 99999999999999", "line 1: \"99999999999999\" is no answer of screenshot"},
      {"1 keyboard accept", "line 1: \"accept\" is no answer of keyboard"},
      {"1 message yes 0", "line 1: updates must be a whole number from 1"},
      {"1 message yes x", "line 1: updates must be a whole number from 1"},
      {"1 camera taken", "line 1: unknown utility \"camera\""},
      {"5 message yes\n4 message no", "line 2: frame 4 comes before frame 5"},
  };
  for (const auto& entry : cases) {
    // Begins with one answer in it, so being empty afterwards shows that the parser cleared it.
    DialogScript script(1);
    std::string error;
    EXPECT_FALSE(platform::utility::parseDialogScript(entry.text, script, error)) << entry.text;
    // Searching backwards from position 0 can only match at the very start, so this checks how the
    // message begins and lets it go on with more.
    EXPECT_EQ(error.rfind(entry.error, 0), 0u) << entry.text << " -> " << error;
    EXPECT_TRUE(script.empty()) << entry.text;
  }
}

TEST(DialogScriptTest, LoadingNamesTheFileAndItsLine) {
  DialogScript script;
  std::string error;
  EXPECT_FALSE(platform::utility::loadDialogScript("/nonexistent/dialogs.txt", script, error));
  EXPECT_EQ(error, "cannot read \"/nonexistent/dialogs.txt\"");
  // The temporary directory's name already ends in a separator.
  const std::string path = ::testing::TempDir() + "dialog_script_test.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("3 message yes\n4 message sure\n", file);
  std::fclose(file);
  EXPECT_FALSE(platform::utility::loadDialogScript(path, script, error));
  EXPECT_EQ(error, path + ": line 2: \"sure\" is no answer of message");
  std::remove(path.c_str());
}

// Runs a text message dialog headless to its end; the button that closed it.
int messageButton() {
  SceUtilityMsgDialogParams params{};
  params.base.size = sizeof params;
  params.mode = PSP_UTILITY_MSGDIALOG_MODE_TEXT;
  EXPECT_EQ(sceUtilityMsgDialogInitStart(&params), 0);
  // The limit of 40 steps makes a dialog that never closes end the loop instead of hanging the
  // run. Asking for the status can itself move the dialog on, as from finished to none, so the
  // status is asked for afresh before each decision.
  for (int step = 0; step < 40 && sceUtilityMsgDialogGetStatus() != PSP_UTILITY_DIALOG_NONE; ++step) {
    if (sceUtilityMsgDialogGetStatus() == PSP_UTILITY_DIALOG_VISIBLE) sceUtilityMsgDialogUpdate(1);
    // Asked again after the update, so the step whose update closes the dialog can also begin the
    // shutdown.
    if (sceUtilityMsgDialogGetStatus() == PSP_UTILITY_DIALOG_QUIT) sceUtilityMsgDialogShutdownStart();
  }
  return params.buttonPressed;
}

TEST(DialogScriptTest, ThePlayerSetsEachPresetFromItsFrame) {
  // The preset answer is shared state that outlasts a dialog, so it is reset both before and
  // after.
  platform::utility::resetMsgDialog();
  DialogScript script;
  std::string error;
  ASSERT_TRUE(platform::utility::parseDialogScript("2 message no\n5 message back", script, error)) << error;
  platform::utility::DialogScriptPlayer player(script);
  // One button per frame from 0 to 5: the default yes until the script's frame 2, no for frames 2
  // to 4, back from frame 5. A preset holds until the next one replaces it.
  const int buttons[] = {PSP_UTILITY_MSGDIALOG_RESULT_YES, PSP_UTILITY_MSGDIALOG_RESULT_YES,
                         PSP_UTILITY_MSGDIALOG_RESULT_NO,  PSP_UTILITY_MSGDIALOG_RESULT_NO,
                         PSP_UTILITY_MSGDIALOG_RESULT_NO,  PSP_UTILITY_MSGDIALOG_RESULT_BACK};
  for (uint32_t frame = 0; frame < std::size(buttons); ++frame) {
    // Played before the dialog starts, so that a preset due in this frame already counts for it.
    player.playFrame(frame);
    EXPECT_EQ(messageButton(), buttons[frame]) << frame;
  }
  platform::utility::resetMsgDialog();
}

}  // namespace
