#include "engine/math/igMathSetup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/math/igMathEnums.h"
#include "engine/math/igMathSettings.h"

namespace {

using namespace Gap;
using namespace Gap::Math;

constexpr int kMathSection = 5;

// Each test runs in a process of its own, so the Core starts once per test.
Core::igRegistry* startCore(const char* settings) {
  static std::string kept;
  kept = settings;
  Core::igSetStdOutEcho(false);
  Core::igSetDefaultRegistryText(kept.c_str());
  Core::igMemoryPoolContext::setDefaultFlags(Core::igMemoryPoolContext::kSeparatePools);
  Core::igInitializeCore(Core::kCoreHeaderVersion);
  return Core::igCoreState::getInstance()->_registry;
}

TEST(igMathSetupTest, ThresholdComesFromSectionMath) {
  startCore("[MATH]\nquaternionSlerpThreshold = 0.2\n");
  EXPECT_EQ(quaternionSlerpThreshold, 0.08f);
  igMathRegisterSettings();
  EXPECT_EQ(quaternionSlerpThreshold, 0.2f);
}

TEST(igMathSetupTest, MissingOrBadThresholdKeepsTheDefaultAndAddsNoKey) {
  Core::igRegistry* registry = startCore("[MATH]\nother = 1\n");
  igMathRegisterSettings();
  EXPECT_EQ(quaternionSlerpThreshold, 0.08f);
  EXPECT_EQ(registry->getValueCount(kMathSection), 1u);
  ASSERT_TRUE(registry->setStringValue(kMathSection, "quaternionSlerpThreshold", "fast"));
  igMathRegisterSettings();
  EXPECT_EQ(quaternionSlerpThreshold, 0.08f);
  EXPECT_EQ(registry->getValueCount(kMathSection), 2u);
}

TEST(igMathSetupTest, EnumerationsAreBuiltOnceWithTheirValues) {
  startCore("");
  Core::igMetaEnum* regions = getMetaEnum_IG_MATH_SPATIAL_REGION();
  Core::igMetaEnum* interpolation = getMetaEnum_IG_MATH_INTERPOLATION();
  ASSERT_NE(regions, nullptr);
  ASSERT_NE(interpolation, nullptr);
  EXPECT_EQ(getMetaEnum_IG_MATH_SPATIAL_REGION(), regions);
  EXPECT_EQ(getMetaEnum_IG_MATH_INTERPOLATION(), interpolation);
  EXPECT_EQ(regions->getCount(), 8);
  EXPECT_EQ(interpolation->getCount(), 4);
  int value = -1;
  EXPECT_EQ(regions->getValue("IG_MATH_SPATIAL_REGION_XN_YP_ZN", &value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(interpolation->getValue("IG_MATH_INTERPOLATION_SLERP", &value), 0);
  EXPECT_EQ(value, 3);
}

}  // namespace
