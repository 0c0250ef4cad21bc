/*
 * Checks that the ad hoc channel setting accepts the listed choices, refuses others without
 * changing, and yields the channel a group uses.
 */
#include "platform/utility/system_param.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemParamTest, TheAdhocChannelTakesTheConsolesChoicesOnly) {
  int value = -1;
  ASSERT_EQ(sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL, &value), 0);
  EXPECT_EQ(value, 0) << "automatic until set";
  EXPECT_EQ(platform::utility::adhocGroupChannel(), 11);
  // The steps build on one another: 2 and -1 are refused and leave the 6 set before them. Setting
  // 0 reads back as 0 while the group channel becomes 11, and it ends the test on the initial
  // setting.
  struct Step {
    int set;
    bool taken;
    int setting;  // afterwards
    int group;
  } const steps[] = {{11, true, 11, 11}, {6, true, 6, 6}, {2, false, 6, 6},
                     {-1, false, 6, 6},  {1, true, 1, 1}, {0, true, 0, 11}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    EXPECT_EQ(platform::utility::setAdhocChannel(s.set), s.taken);
    ASSERT_EQ(sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL, &value), 0);
    EXPECT_EQ(value, s.setting);
    EXPECT_EQ(platform::utility::adhocGroupChannel(), s.group);
  }
  EXPECT_EQ(sceUtilityGetSystemParamInt(8, &value), SCE_UTILITY_ERROR_INVALID_SYSTEM_PARAM_ID);
  EXPECT_EQ(sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL, nullptr),
            SCE_UTILITY_ERROR_INVALID_SYSTEM_PARAM_ID);
}

}  // namespace
