/*
 * Checks what registering the math module leaves behind: the slerp threshold read from the
 * registry, the two enumerations, the blend and morph kernel pointers and the class metas. Each
 * test first starts the Core with its own registry text, since registration reads that text and
 * writes process-wide globals. The default of 0.08 and the null kernels can be expected only while
 * nothing has been registered in the process.
 */
#include "engine/math/igMathSetup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathEnums.h"
#include "engine/math/igMathLists.h"
#include "engine/math/igMathSettings.h"
#include "engine/math/igVectorBlending.h"
#include "engine/math/igVectorMorphing.h"
#include "tests/engine/math/igMathTestCore.h"

namespace {

using namespace Gap;
using namespace Gap::Math;

// Index under which the registry keeps the [MATH] section; the one key of "[MATH]\nother = 1"
// gives a count of 1 here.
constexpr int kMathSection = 5;

Core::igRegistry* startCore(const char* settings) { return Gap::Math::testing::igStartMathTestCore(settings); }

int registeredClassCount() { return Core::igCoreState::getInstance()->_metaObjects->getCount(); }

TEST(igMathSetupTest, ThresholdComesFromSectionMath) {
  startCore("[MATH]\nquaternionSlerpThreshold = 0.2\n");
  // The registry already holds 0.2 at this point, so starting the Core alone must not apply it.
  EXPECT_EQ(quaternionSlerpThreshold, 0.08f);
  igMathRegisterSettings();
  EXPECT_EQ(quaternionSlerpThreshold, 0.2f);
}

TEST(igMathSetupTest, MissingOrBadThresholdKeepsTheDefaultAndAddsNoKey) {
  Core::igRegistry* registry = startCore("[MATH]\nother = 1\n");
  igMathRegisterSettings();
  EXPECT_EQ(quaternionSlerpThreshold, 0.08f);
  // The one key is "other": looking up a missing threshold must not store the default.
  EXPECT_EQ(registry->getValueCount(kMathSection), 1u);
  ASSERT_TRUE(registry->setStringValue(kMathSection, "quaternionSlerpThreshold", "fast"));
  igMathRegisterSettings();
  EXPECT_EQ(quaternionSlerpThreshold, 0.08f);
  // "other" plus the key set above; text that is no number is left in the registry but not
  // applied.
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
  // Starts outside the expected values, so a lookup that writes nothing cannot pass.
  int value = -1;
  EXPECT_EQ(regions->getValue("IG_MATH_SPATIAL_REGION_XN_YP_ZN", &value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(interpolation->getValue("IG_MATH_INTERPOLATION_SLERP", &value), 0);
  EXPECT_EQ(value, 3);
}

TEST(igMathSetupTest, FirstMathClassRegistersTheKernelsAndReadsTheSettingFirst) {
  Core::igRegistry* registry = startCore("[MATH]\nquaternionSlerpThreshold = 0.25\n");
  // Both kernels must be looked at before getClassMeta, because that call sets off the
  // registration.
  ASSERT_EQ(igVectorBlendKernel, nullptr);
  ASSERT_EQ(igVectorMorphKernel, nullptr);
  ASSERT_NE(igVec3fList::getClassMeta(), nullptr);
  EXPECT_TRUE(igVectorBlending::_Meta && igVectorBlending::_Meta->isComplete());
  EXPECT_TRUE(igVectorMorphing::_Meta && igVectorMorphing::_Meta->isComplete());
  // The indices grow in order of registration, so these two checks prove that both kernel classes
  // come before the list that asked for them.
  EXPECT_LT(igVectorBlending::_Meta->_index, igVectorMorphing::_Meta->_index);
  EXPECT_LT(igVectorMorphing::_Meta->_index, igVec3fList::_Meta->_index);
  EXPECT_EQ(igVectorBlendKernel, &igVectorBlending::blend);
  EXPECT_EQ(igVectorBlendSingleKernel, &igVectorBlending::blendSingle);
  EXPECT_EQ(igVectorMorphKernel, &igVectorMorphing::morph);
  EXPECT_EQ(igVectorMorphVectorKernel, &igVectorMorphing::morphVector);
  EXPECT_EQ(quaternionSlerpThreshold, 0.25f);
  // Read once: a later change of the registry does not reach it.
  ASSERT_TRUE(registry->setStringValue(kMathSection, "quaternionSlerpThreshold", "0.5"));
  igRegisterMathModule();
  EXPECT_EQ(quaternionSlerpThreshold, 0.25f);
}

TEST(igMathSetupTest, ModuleLeavesAMissingThresholdAlone) {
  Core::igRegistry* registry = startCore("");
  igRegisterMathModule();
  EXPECT_EQ(quaternionSlerpThreshold, 0.08f);
  EXPECT_EQ(registry->getValueCount(kMathSection), 0u);
}

TEST(igMathSetupTest, RegistrationListRunsAnyNumberOfTimes) {
  startCore("");
  registerMathTypes();
  for (Core::igMetaObject* meta :
       {Core::igCharList::_Meta, Core::igUnsignedCharList::_Meta, Core::igShortList::_Meta,
        Core::igUnsignedShortList::_Meta, Core::igUnsignedIntList::_Meta, Core::igFloatList::_Meta, igVec2fList::_Meta,
        igVec3fList::_Meta, igVec4fList::_Meta, igVec3ucList::_Meta, igVec4ucList::_Meta, igVec3fAlignedList::_Meta,
        igVec4fAlignedList::_Meta})
    EXPECT_TRUE(meta && meta->isComplete());
  // Counted after the first run, so the second run must find every class present and add none.
  const int registered = registeredClassCount();
  registerMathTypes();
  EXPECT_EQ(registeredClassCount(), registered);
}

}  // namespace
