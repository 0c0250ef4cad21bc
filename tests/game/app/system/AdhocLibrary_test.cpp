/*
 * Drives the ad-hoc library frame by frame through joining, leaving, a dialog backed out of and
 * full queues. A request only queues a command; the update in a later Frame takes it and changes
 * the state, so the tests read the library's record after running frames. Errors have a queue of
 * their own, and a flag kept by the sharing mode decides whether a new one gets in.
 */
#include "game/app/system/AdhocLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "game/app/EngineStart.h"
#include "game/app/system/CSysDialogState.h"
#include "game/app/system/SharingLink.h"
#include "platform/net/adhoc_link.h"
#include "platform/utility/msg_dialog.h"
#include "platform/utility/netconf.h"
#include "platform/wlan/wlan.h"

namespace {

class AdhocLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }

  void SetUp() override {
    // A port range of this process's own, away from other runs.
    platform::net::setLinkPortBase(30000 + static_cast<int>(getpid() % 500) * platform::net::kLinkPortCount);
    AdhocInit();
  }
  void TearDown() override { AdhocTerm(); }

  // One frame: the library's update, then the dialogs' steps.
  static int32_t Frame() {
    const int32_t result = AdhocUpdate();
    AdhocErrorDialogStep();
    AdhocNetconfStep(1);
    // -1 marks the frame in which the update reports an error, 0 a quiet one.
    return result;
  }

  static tagAdhocLibrary& library() { return AdhocGetLibrary(); }
};

TEST_F(AdhocLibraryTest, JoiningAGroupRunsTheConfigurationDialogAndReadsTheOwnAddress) {
  ASSERT_TRUE(AdhocConnect(kAdhocJoinGroup, "Prof01"));
  Frame();
  EXPECT_EQ(library().state, kAdhocConfiguring);
  EXPECT_EQ(library().netconf.action, PSP_NETCONF_ACTION_JOIN_ADHOC);
  EXPECT_EQ(library().netconf.base.size, 68u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(library().netconfAdhoc.name), 6), "Prof01");
  EXPECT_EQ(library().netconfAdhoc.timeout, 60u);
  EXPECT_EQ(CSysDialogState::Get(), kSysDialogNetconf);
  // The dialog needs several frames; the bound makes one that never ends fail the ASSERT below
  // instead of hanging.
  for (int frame = 0; frame < 10 && !AdhocIsConnected(); ++frame) Frame();
  ASSERT_TRUE(AdhocIsConnected());
  EXPECT_EQ(CSysDialogState::Get(), kSysDialogNone);
  uint8_t own[6];
  sceWlanGetEtherAddr(own);
  EXPECT_EQ(std::memcmp(AdhocGetOwnAddress(), own, 6), 0);
  // Leaving.
  ASSERT_TRUE(AdhocDisconnect());
  Frame();
  // Leaving takes two frames: one starts it, the next finds it finished.
  EXPECT_EQ(library().state, kAdhocDisconnecting);
  Frame();
  EXPECT_EQ(library().state, kAdhocIdle);
}

TEST_F(AdhocLibraryTest, ABackedOutConfigurationSurfacesAsItsOwnErrorDialogAndADisconnect) {
  platform::utility::setNetconfAnswer(2);
  ASSERT_TRUE(AdhocConnect(kAdhocCreateGroup, "Edit01"));
  int32_t failed = 0;
  // Stops at the first frame that reports an error, so the checks below see the library just after
  // it.
  for (int frame = 0; frame < 12 && failed == 0; ++frame) failed = Frame();
  EXPECT_EQ(failed, -1);
  // The dialog's end is taken in the next frame.
  Frame();
  EXPECT_EQ(library().state, kAdhocIdle);
  EXPECT_TRUE(library().errorDialogRunning);
  EXPECT_EQ(platform::utility::lastMsgDialogMessage(), "error 80410B0F");
  EXPECT_EQ(library().errorDialog.base.size, 708u);
  // The disconnect is queued behind the error.
  EXPECT_EQ(library().commandCount, 1);
  EXPECT_EQ(library().commands[library().commandHead].command, kAdhocCommandDisconnect);
}

TEST_F(AdhocLibraryTest, AConnectionTypeOutsideTheTableIsReportedAndStaysIdle) {
  SharingErrorPending() = 0;
  // Accepted although 4 is no valid type: the type is looked at only when a frame takes the
  // command. That frame posts the error and still returns 0; the next one reports it.
  ASSERT_TRUE(AdhocConnect(4, "Edit01"));
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(library().state, kAdhocIdle);
  EXPECT_FALSE(library().netconfRunning);
  EXPECT_TRUE(AdhocIsErrorPending());
  EXPECT_EQ(Frame(), -1);
}

TEST_F(AdhocLibraryTest, FullQueuesRefuseFurtherEntries) {
  // Commands wait while the configuration dialog runs.
  library().state = kAdhocConfiguring;
  // Set by hand, and no frame is run, so nothing leaves the queue while it fills.
  library().netconfStatus = 1;
  for (int32_t i = 0; i < kAdhocQueueSize; ++i) ASSERT_TRUE(AdhocScan());
  EXPECT_FALSE(AdhocDisconnect());
  // A scan that is still waiting in the queue already counts as scanning.
  EXPECT_TRUE(AdhocIsScanning());
  EXPECT_EQ(library().commandCount, kAdhocQueueSize);
  // Errors: the sharing mode clears the flag each time.
  for (int32_t i = 0; i < kAdhocQueueSize + 2; ++i) {
    SharingErrorPending() = 0;
    AdhocPostError(-1 - i);
  }
  EXPECT_EQ(library().errorCount, kAdhocQueueSize);
  // The head is still the first error posted, so the two extra ones were dropped and did not
  // overwrite the oldest.
  EXPECT_EQ(library().errors[library().errorHead], -1);
}

TEST_F(AdhocLibraryTest, OneErrorIsQueuedUntilTheSharingModeClearsTheFlag) {
  SharingErrorPending() = 0;
  AdhocPostError(-5);
  // Dropped because -5 raised the flag; the same code gets in below once the flag is cleared.
  AdhocPostError(-6);
  EXPECT_EQ(library().errorCount, 1);
  SharingErrorPending() = 0;
  AdhocPostError(-6);
  EXPECT_EQ(library().errorCount, 2);
}

TEST_F(AdhocLibraryTest, HandlerErrorsArriveThroughTheMailbox) {
  SharingErrorPending() = 0;
  // Posted in the network layer and not through AdhocPostError; the next update fetches it and
  // reports it in the same frame.
  platform::net::adhocctlPostError(static_cast<int32_t>(0x80110403));
  // Disconnect without a dialog.
  EXPECT_EQ(Frame(), -1);
  EXPECT_FALSE(library().errorDialogRunning);
  EXPECT_EQ(library().commandCount, 1);
}

}  // namespace
