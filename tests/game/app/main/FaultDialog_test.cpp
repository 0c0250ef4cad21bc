// The message of a fault the program cannot go on from, shown in the
// system's message dialog frame by frame until it is closed, in the test's
// own process (headless: the dialog closes after a preset number of updates).
#include "game/app/main/FaultDialog.h"

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/ge/ge.h"
#include "platform/utility/msg_dialog.h"
#include "tests/game/app/HeadlessProgram.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

TEST(FaultDialogTest, ShowsTheMessageFrameByFrameUntilTheDialogIsClosed) {
  io_test::DeviceSandbox devices;
  ASSERT_NE(StartHeadlessProgram(), nullptr);
  constexpr int kUpdates = 5;
  platform::utility::setMsgDialogAnswer(PSP_UTILITY_MSGDIALOG_RESULT_YES, kUpdates);
  const std::string message = "the disc in /x cannot be read:\nthe data archive PSP_GAME/a.cpk is missing";
  const unsigned int before = sceDisplayGetVcount();
  ShowFaultDialog(message);
  EXPECT_EQ(platform::utility::lastMsgDialogMessage(), message);
  EXPECT_EQ(sceUtilityMsgDialogGetStatus(), PSP_UTILITY_DIALOG_NONE) << "shut down";
  EXPECT_GE(sceDisplayGetVcount() - before, static_cast<unsigned int>(kUpdates)) << "frames shown meanwhile";
  platform::ge::waitSettled();
  platform::display::stop();
}

}  // namespace
