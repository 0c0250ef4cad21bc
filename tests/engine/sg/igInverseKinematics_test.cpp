/*
 * Checks the starting values of an inverse-kinematics animation and of a source, then links the
 * two and sends the source through a write and a read. The source refers to the animation through
 * a plain pointer, so one round trip has to bring both objects across, with swap off and on. Both
 * are released by hand at the end, after the link between them is cut.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/igMathConstants.h"
#include "engine/sg/igInverseKinematicsAnimation.h"
#include "engine/sg/igInverseKinematicsSource.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;
using namespace Gap::Sg;
namespace sgt = Gap::Sg::testing;

std::vector<float> valuesOf(const Math::igMatrix44f& m) { return std::vector<float>(m.m, m.m + 16); }
const std::vector<float> kIdentity = valuesOf(Math::kIGIdentityMatrix);

TEST(igInverseKinematicsTest, NewChainsAndSourcesStartFromTheirDefaults) {
  sgt::startSgCore();
  auto* animation = sgt::createByName<igInverseKinematicsAnimation>("igInverseKinematicsAnimation");
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->_goalBoneIndex, -1);
  EXPECT_EQ(valuesOf(animation->_goalMatrix), kIdentity);
  EXPECT_EQ(std::vector<float>(
                {animation->_solverPoleVector.x, animation->_solverPoleVector.y, animation->_solverPoleVector.z}),
            std::vector<float>({0, 0, 1}));
  EXPECT_EQ(animation->_solverTwistValue, 0.0f);
  EXPECT_EQ(animation->_initialMatrixArray, nullptr);
  EXPECT_EQ(animation->_actor, nullptr);
  EXPECT_NE(animation->_trackList, nullptr) << "an animation's lists come with it";

  auto* source = igInverseKinematicsSource::instantiateFromPool(nullptr);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->_boneIndex, 0u);
  EXPECT_FALSE(source->_evaluated);
  source->_inverseKinematicsAnimation = animation;  // not counted
  // Taken after the link is stored, so that the comparison after the loop shows that writing and
  // reading leave the count as it was.
  const int references = animation->getRefCount();
  source->_boneIndex = 2;
  source->_evaluated = true;
  animation->_goalBoneIndex = 3;
  for (bool swap : {false, true}) {
    sgt::igSgRoundTrip trip(source, swap);
    auto* read = trip.get<igInverseKinematicsSource>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->_boneIndex, 2u);
    EXPECT_FALSE(read->_evaluated) << "run-time, not written";
    ASSERT_NE(read->_inverseKinematicsAnimation, nullptr);
    EXPECT_EQ(read->_inverseKinematicsAnimation->_goalBoneIndex, 3);
    EXPECT_EQ(valuesOf(read->_inverseKinematicsAnimation->_goalMatrix), kIdentity);
  }
  EXPECT_EQ(animation->getRefCount(), references);
  // The link is cleared first because it holds no reference of its own; the animation's one
  // reference is dropped separately.
  source->_inverseKinematicsAnimation = nullptr;
  source->release();
  animation->release();
}

}  // namespace
