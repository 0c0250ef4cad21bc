// New graph-utility objects: their defaults and the objects they own.
#include <gtest/gtest.h>

#include "engine/core/object/igTypedLists.h"
#include "engine/math/igVolumeLists.h"
#include "engine/sg/igNodeRefResolver.h"
#include "engine/sg/igProbe.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

TEST(igGraphUtilitiesTest, NewResolverMatchesTheFirstNodeOfTheClassOrASubclass) {
  startSgCore();
  auto* resolver = createByName<igNodeRefResolver>("igNodeRefResolver");
  ASSERT_NE(resolver, nullptr);
  EXPECT_EQ(resolver->_nthNode, 1);
  EXPECT_FALSE(resolver->_matchExactType);
  EXPECT_EQ(resolver->_filename.getString(), nullptr);
  EXPECT_EQ(resolver->_nodeName.getString(), nullptr);
  EXPECT_EQ(resolver->_nodeType, nullptr);
  resolver->release();
}

TEST(igGraphUtilitiesTest, NewProbeOwnsEmptyRayAndFaceListsAndNoVolume) {
  startSgCore();
  auto* probe = createByName<igProbe>("igProbe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->_volume, nullptr);
  ASSERT_NE(probe->_rays, nullptr);
  ASSERT_NE(probe->_intersectFaceType, nullptr);
  EXPECT_EQ(probe->_rays->getCount(), 0);
  EXPECT_EQ(probe->_intersectFaceType->getCount(), 0);
  probe->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
