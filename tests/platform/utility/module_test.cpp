#include "platform/utility/module.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleTest, LoadsKnownModulesOnceAndUnloadsLoadedOnes) {
  struct Step {
    bool load;
    int module;
    int result;
  } const steps[] = {
      {true, PSP_MODULE_AV_AVCODEC, 0},
      {true, PSP_MODULE_AV_AVCODEC, SCE_UTILITY_MODULE_ERROR_ALREADY_LOADED},
      {true, PSP_MODULE_AV_MPEGBASE, 0},
      {true, 0x9999, SCE_UTILITY_MODULE_ERROR_BAD_ID},
      {false, PSP_MODULE_AV_MPEGBASE, 0},
      {false, PSP_MODULE_AV_MPEGBASE, SCE_UTILITY_MODULE_ERROR_NOT_LOADED},
      {false, 0x9999, SCE_UTILITY_MODULE_ERROR_BAD_ID},
      {true, PSP_MODULE_NET_ADHOC, 0},
  };
  for (const Step& s : steps)
    EXPECT_EQ(s.load ? sceUtilityLoadModule(s.module) : sceUtilityUnloadModule(s.module), s.result) << s.module;
  EXPECT_TRUE(platform::utility::isModuleLoaded(PSP_MODULE_AV_AVCODEC));
  EXPECT_FALSE(platform::utility::isModuleLoaded(PSP_MODULE_AV_MPEGBASE));
  EXPECT_TRUE(platform::utility::isModuleLoaded(PSP_MODULE_NET_ADHOC));
}

}  // namespace
