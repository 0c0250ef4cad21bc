#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igClippingStateAttr.h"
#include "engine/attrs/igCullDepthAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igOtherStateAttrs.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igBox.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igSphere.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/sg/igSorter.h"
#include "tests/engine/sg/igSgFieldText.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using namespace Core;

[[maybe_unused]] bool isIdentity(const Math::igMatrix44f& m) {
  return std::memcmp(&m, &Math::kIGIdentityMatrix, sizeof m) == 0;
}

// The objects every new instance of a class gets with it.
struct CreatedRow {
  const char* className;
  const char* field;
  const char* fieldClass;
};

const CreatedRow kCreated[] = {
    {"igIntersectTraversal", "_matStack", "igMatrixStack"},
    {"igIntersectTraversal", "_nodeStack", "igNodeList"},
    {"igIntersectTraversal", "_probe", "igProbe"},
    {"igIntersectTraversal", "_ray", "igRay"},
    {"igSorter", "_renderPackagePool", "igRenderPackagePool"},
    {"igSorter", "_emptyGeometry", "igGeometry"},
    {"igSorter", "_transpPackages", "igRenderPackageList"},
    {"igSorter", "_depthWriteDisable", "igDepthWriteStateAttr"},
    {"igSorter", "_cullFaceFront", "igCullFaceAttr"},
    {"igSorter", "_emptyRenderPackage", "igRenderPackage"},
    {"igSorter", "_curList", "igIntList"},
};

TEST(igTraversalSetupTest, NewInstancesGetTheObjectsCreatedWithThem) {
  startSgCore();
  for (const CreatedRow& row : kCreated) {
    SCOPED_TRACE(std::string(row.className) + "::" + row.field);
    igObject* owner = createByName(row.className);
    ASSERT_NE(owner, nullptr);
    igObject* created = fieldObject(owner, row.field);
    ASSERT_NE(created, nullptr);
    EXPECT_STREQ(created->getMeta()->getName(), row.fieldClass);
    owner->release();
  }
}

TEST(igTraversalSetupTest, CreationSetUpsOfTheTraversals) {
  startSgCore();
  auto* traversal = createByName<igTraversal>("igTraversal");
  EXPECT_EQ(traversal->_travProcs, igTraversal::getClassFunctionList());
  EXPECT_FALSE(traversal->_nodeSelectProcEnabled);
  traversal->release();

  auto* intersect = createByName<igIntersectTraversal>("igIntersectTraversal");
  EXPECT_EQ(intersect->_travProcs, igIntersectTraversal::getClassFunctionList());
  EXPECT_EQ(intersect->_mode, 5) << "bounds and triangles, not the per-volume geometry test";
  EXPECT_EQ(intersect->_hitProc, nullptr);
  EXPECT_EQ(intersect->_volumes, nullptr);
  intersect->release();
}

TEST(igTraversalSetupTest, CreationSetUpOfTheSorter) {
  startSgCore();
  auto* sorter = createByName<igSorter>("igSorter");
  ASSERT_NE(sorter, nullptr);
  EXPECT_EQ(sorter->_mode, 0);
  EXPECT_EQ(sorter->_transparencyDrawMode, 0);
  EXPECT_EQ(sorter->_distanceMode, DISTANCE_SORT_DEFAULT);
  ASSERT_EQ(sorter->_dlist->_contents->getCount(), 2);
  EXPECT_EQ(sorter->_dlist->_contents->get(0), sorter->_lightAttrs);
  EXPECT_EQ(sorter->_dlist->_contents->get(1), sorter->_dlistInFirst);
  for (Attrs::igDisplayListAttr* output :
       {sorter->_dlistInFirst, sorter->_dlistFirst, sorter->_dlistOpaque, sorter->_dlistTransp})
    EXPECT_EQ(output->_contents->getCount(), 0);
  EXPECT_FALSE(sorter->_depthWriteDisable->_enabled);
  EXPECT_EQ(sorter->_cullFaceFront->_mode, Gfx::IG_GFX_CULL_FACE_MODE_FRONT);
  EXPECT_TRUE(sorter->_cullFaceFront->_enabled);
  EXPECT_EQ(sorter->_cullFaceBack->_mode, Gfx::IG_GFX_CULL_FACE_MODE_BACK);
  EXPECT_TRUE(sorter->_cullFaceBack->_enabled);
  EXPECT_EQ(sorter->_emptyRenderPackage->_cachedStateAttrs, sorter->_emptyRenderPackage->_stateAttrs);
  ASSERT_EQ(sorter->_emptyRenderPackageList->getCount(), 1);
  EXPECT_EQ(sorter->_emptyRenderPackageList->get(0), sorter->_emptyRenderPackage);
  ASSERT_EQ(sorter->_emptyRenderPackageIndices->getCount(), 1);
  EXPECT_EQ(static_cast<int*>(sorter->_emptyRenderPackageIndices->getData())[0], 0);
  EXPECT_EQ(sorter->_cachedPackage, nullptr);
  EXPECT_EQ(sorter->_compoundPackage, nullptr);
  EXPECT_FALSE(sorter->getMeta()->getMetaFieldByName("_printOutputState")->_persistent);
  sorter->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
