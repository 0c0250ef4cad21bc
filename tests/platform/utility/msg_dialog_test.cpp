#include "platform/utility/msg_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<int> runToEnd(SceUtilityMsgDialogParams& params) {
  std::vector<int> seen;
  EXPECT_EQ(sceUtilityMsgDialogInitStart(&params), 0);
  for (int frame = 0; frame < 20; ++frame) {
    const int status = sceUtilityMsgDialogGetStatus();
    seen.push_back(status);
    if (status == PSP_UTILITY_DIALOG_VISIBLE) { EXPECT_EQ(sceUtilityMsgDialogUpdate(1), 0); }
    if (status == PSP_UTILITY_DIALOG_QUIT) { EXPECT_EQ(sceUtilityMsgDialogShutdownStart(), 0); }
    if (status == PSP_UTILITY_DIALOG_NONE) break;
  }
  return seen;
}

TEST(MsgDialogTest, AnswersThePresetButtonAfterItsUpdates) {
  SceUtilityMsgDialogParams params{};
  params.base.size = sizeof params;
  params.mode = PSP_UTILITY_MSGDIALOG_MODE_TEXT;
  std::strcpy(params.message, "Save?");
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_NO, 2);
  EXPECT_EQ(runToEnd(params), (std::vector<int>{1, 2, 2, 3, 4, 0}));
  EXPECT_EQ(params.buttonPressed, PSP_UTILITY_MSGDIALOG_RESULT_NO);
  EXPECT_EQ(platform::utility::lastMsgDialogMessage(), "Save?");
}

TEST(MsgDialogTest, WritesThePresetResultBackWithTheButton) {
  SceUtilityMsgDialogParams params{};
  params.base.size = sizeof params;
  params.mode = PSP_UTILITY_MSGDIALOG_MODE_TEXT;
  params.base.result = 7;
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_BACK, 3, 1);
  EXPECT_EQ(runToEnd(params), (std::vector<int>{1, 2, 2, 2, 3, 4, 0}));
  EXPECT_EQ(params.base.result, 1);
  EXPECT_EQ(params.buttonPressed, PSP_UTILITY_MSGDIALOG_RESULT_BACK);
  platform::utility::resetMsgDialog();
  runToEnd(params);
  EXPECT_EQ(params.base.result, 0) << "the reset drops the preset";
  EXPECT_EQ(params.buttonPressed, PSP_UTILITY_MSGDIALOG_RESULT_YES);
}

TEST(MsgDialogTest, ErrorModeAndUnterminatedTextAreReadSafely) {
  SceUtilityMsgDialogParams params{};
  params.base.size = sizeof params;
  params.errorValue = 0x80020001;
  runToEnd(params);
  EXPECT_EQ(params.buttonPressed, PSP_UTILITY_MSGDIALOG_RESULT_YES);
  EXPECT_EQ(platform::utility::lastMsgDialogMessage(), "error 80020001");

  params.mode = PSP_UTILITY_MSGDIALOG_MODE_TEXT;
  std::memset(params.message, 'x', sizeof params.message);
  runToEnd(params);
  EXPECT_EQ(platform::utility::lastMsgDialogMessage().size(), sizeof params.message);
  params.base.size = 580;
  EXPECT_EQ(sceUtilityMsgDialogInitStart(&params), SCE_UTILITY_ERROR_INVALID_PARAM);
}

}  // namespace
