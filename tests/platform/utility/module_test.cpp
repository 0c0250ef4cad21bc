/*
 * Loads and unloads utility modules by number and checks both the returned codes and the loaded
 * state that outlasts the calls. A load can be made to fail on purpose, and stays so until that is
 * cleared.
 */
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

TEST(ModuleTest, ALoadMadeToFailLoadsNothingUntilCleared) {
  constexpr int kMissing = SCE_KERNEL_ERROR_ERROR;
  platform::utility::failModuleLoad(PSP_MODULE_NET_ADHOC, kMissing);
  // A failure set for one module leaves the others loading as usual.
  EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_COMMON), 0);
  EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_ADHOC), kMissing);
  EXPECT_FALSE(platform::utility::isModuleLoaded(PSP_MODULE_NET_ADHOC));
  // The failed load left nothing behind, so there is nothing to unload.
  EXPECT_EQ(sceUtilityUnloadModule(PSP_MODULE_NET_ADHOC), SCE_UTILITY_MODULE_ERROR_NOT_LOADED);
  EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_ADHOC), kMissing) << "every load, not the first alone";
  // Error 0 takes the preset failure away.
  platform::utility::failModuleLoad(PSP_MODULE_NET_ADHOC, 0);
  EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_ADHOC), 0);
  EXPECT_TRUE(platform::utility::isModuleLoaded(PSP_MODULE_NET_ADHOC));
  EXPECT_TRUE(platform::utility::isModuleLoaded(PSP_MODULE_NET_COMMON));
}

}  // namespace
