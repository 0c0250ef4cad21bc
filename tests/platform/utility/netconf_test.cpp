/*
 * Drives the network connection dialog from start to idle and checks what it leaves in the ad hoc
 * control state. A test starts the dialog itself, so a refused start can be checked alone, and
 * then lets NetconfRun poll it and answer its statuses to the end. The fixture resets the dialog
 * and brings up net, ad hoc and adhocctl in that order before each test, as the outcome of a join
 * is read back from adhocctl.
 */
#include "platform/utility/netconf.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/net/adhocctl.h"

namespace {

// The record points at the adhoc member beside it, so a copied NetconfRun would still refer to the
// object it was copied from.
struct NetconfRun {
  SceUtilityNetconfAdhoc adhoc{};
  SceUtilityNetconfParam params{};

  explicit NetconfRun(int action) {
    params.base.size = sizeof params;
    params.action = action;
    params.adhocparam = &adhoc;
    // Six letters and no terminator: adhoc starts zeroed, so the name reads as "Edit01" padded
    // with zeros.
    std::memcpy(adhoc.name, "Edit01", 6);
  }

  // Statuses seen until the utility is back at 0.
  int Run() {
    int updates = 0;
    // Visible needs an update and quit needs a shutdown; in the other statuses polling goes on
    // until the status changes. The result counts the updates, not the polls.
    for (int status = sceUtilityNetconfGetStatus(); status != PSP_UTILITY_DIALOG_NONE;
         status = sceUtilityNetconfGetStatus()) {
      if (status == PSP_UTILITY_DIALOG_VISIBLE) {
        sceUtilityNetconfUpdate(1);
        ++updates;
      }
      if (status == PSP_UTILITY_DIALOG_QUIT) sceUtilityNetconfShutdownStart();
    }
    return updates;
  }
};

class NetconfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::utility::resetNetconf();
    ASSERT_EQ(sceNetInit(0x20000, 20, 0, 20, 0), 0);
    ASSERT_EQ(sceNetAdhocInit(), 0);
    SceNetAdhocctlAdhocId product{};
    std::memcpy(product.data, "KRUA00012", 9);
    ASSERT_EQ(sceNetAdhocctlInit(7168, 28, &product), 0);
  }
  void TearDown() override { sceNetAdhocctlTerm(); }
};

TEST_F(NetconfTest, TheDefaultAnswerJoinsTheNamedGroup) {
  NetconfRun run(PSP_NETCONF_ACTION_JOIN_ADHOC);
  ASSERT_EQ(sceUtilityNetconfInitStart(&run.params), 0);
  EXPECT_EQ(run.Run(), 1);
  EXPECT_EQ(run.params.base.result, 0);
  int state = -1;
  ASSERT_EQ(sceNetAdhocctlGetState(&state), 0);
  EXPECT_EQ(state, PSP_ADHOCCTL_STATE_CONNECTED);
  char group[8];
  char product[9];
  ASSERT_TRUE(platform::net::adhocctlGroup(group, product));
  EXPECT_EQ(std::memcmp(group, "Edit01\0\0", 8), 0);
  EXPECT_EQ(sceNetAdhocctlDisconnect(), 0);
  ASSERT_EQ(sceNetAdhocctlGetState(&state), 0);
  EXPECT_EQ(state, PSP_ADHOCCTL_STATE_DISCONNECTED);
}

TEST_F(NetconfTest, APresetAnswerComesAfterItsUpdatesAndConnectsNothing) {
  // Result 2 after 3 updates. The second start below is refused and must leave the running dialog,
  // with its count and result, as it was.
  platform::utility::setNetconfAnswer(2, 3);
  NetconfRun run(PSP_NETCONF_ACTION_CREATE_ADHOC);
  ASSERT_EQ(sceUtilityNetconfInitStart(&run.params), 0);
  EXPECT_EQ(sceUtilityNetconfInitStart(&run.params), SCE_UTILITY_ERROR_INVALID_STATUS);
  EXPECT_EQ(run.Run(), 3);
  EXPECT_EQ(run.params.base.result, 2);
  int state = -1;
  ASSERT_EQ(sceNetAdhocctlGetState(&state), 0);
  EXPECT_EQ(state, PSP_ADHOCCTL_STATE_DISCONNECTED);
}

TEST_F(NetconfTest, ARecordOfAnotherSizeOrWithoutItsParameterIsRefused) {
  NetconfRun run(PSP_NETCONF_ACTION_JOIN_ADHOC);
  run.params.base.size = 64;
  EXPECT_EQ(sceUtilityNetconfInitStart(&run.params), SCE_UTILITY_ERROR_INVALID_PARAM);
  // The size is right again, so the null adhocparam alone accounts for the next refusal.
  run.params.base.size = sizeof run.params;
  run.params.adhocparam = nullptr;
  EXPECT_EQ(sceUtilityNetconfInitStart(&run.params), SCE_UTILITY_ERROR_INVALID_PARAM);
  EXPECT_EQ(sceUtilityNetconfInitStart(nullptr), SCE_UTILITY_ERROR_INVALID_PARAM);
}

}  // namespace
