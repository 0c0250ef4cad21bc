/*
 * Pins down the state that traversals and the sorter have straight after creation, before a pass
 * has run. Instances are made by class name, their fields are read directly or looked up by name,
 * and the creating reference is released at the end. A table covers the helper objects that come
 * with an owner, further tests cover default values and the links between the sorter's lists, and
 * the last test drives the sorter's mode bits through the traversal that holds it. Each test calls
 * startSgCore before it creates anything.
 */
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
#include "engine/math/igVolumeLists.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igFrustCullTraversal.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/sg/igSorter.h"
#include "tests/engine/sg/igSgFieldText.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using namespace Core;

// Compares bytes, not float values: a matrix holding -0.0 where the constant has 0.0 would count
// as different, although the two compare equal as floats.
bool isIdentity(const Math::igMatrix44f& m) { return std::memcmp(&m, &Math::kIGIdentityMatrix, sizeof m) == 0; }

// The objects every new instance of a class gets with it.
struct CreatedRow {
  const char* className;
  const char* field;
  // The exact class name of the created object. It is compared as text with the object's own meta
  // name, so an instance of a derived class does not match.
  const char* fieldClass;
};

// A field that is renamed or gets another class must be changed here too, since the strings are
// resolved at run time and the compiler cannot check them.
const CreatedRow kCreated[] = {
    {"igCommonTraversal", "_attrStack", "igAttrStackManager"},
    {"igCommonTraversal", "_transformStack", "igTransformStack"},
    {"igCommonTraversal", "_flushedAttrs", "igNonRefCountedAttrList"},
    {"igCommonTraversal", "_sorter", "igSorter"},
    {"igCommonTraversal", "_matrixPool", "igModelViewMatrixAttrPool"},
    {"igCommonTraversal", "_timePool", "igTimeAttrPool"},
    {"igCommonTraversal", "_blendMatrixPool", "igVertexBlendMatrixAttrPool"},
    {"igCommonTraversal", "_texMatPool", "igTextureMatrixAttrPool"},
    {"igCommonTraversal", "_vertexBlendMatListPool", "igVertexBlendMatrixListAttrPool"},
    {"igCommonTraversal", "_matrixObjectPool", "igMatrixObjectPool"},
    {"igCommonTraversal", "_projectionMatrixPool", "igProjectionMatrixAttrPool"},
    {"igCommonTraversal", "_matrixOptimization", "igMatrixOptStateAttr"},
    {"igCommonTraversal", "_normalizeNormalsEnable", "igNormalizeNormalsStateAttr"},
    {"igCommonTraversal", "_timeStack", "igLongStack"},
    {"igCommonTraversal", "_boneMatrixPaletteList", "igNonRefCountedTransformList"},
    {"igCommonTraversal", "_blendMatrixPaletteList", "igNonRefCountedTransformList"},
    {"igCommonTraversal", "_blendMatrixPaletteLengths", "igIntList"},
    {"igCommonTraversal", "_segmentOverrideNames", "igStringObjList"},
    {"igCommonTraversal", "_segmentOverrideStacks", "igNodeListList"},
    {"igCommonTraversal", "_blendMatricesAttrPool", "igBlendMatricesAttrPool"},
    {"igCommonTraversal", "_defaultTimeAttr", "igTimeAttr"},
    {"igCommonTraversal", "_shaderParametersAttrPool", "igShaderParametersAttrPool"},
    {"igCommonTraversal", "_defaultViewMatrixHintAttr", "igViewMatrixHintAttr"},
    {"igFrustCullTraversal", "_cd", "igClippingStateAttr"},
    {"igFrustCullTraversal", "_boundingBox", "igAABox"},
    {"igFrustCullTraversal", "_frustumSphere", "igSphere"},
    {"igFrustCullTraversal", "_frustumBox", "igBox"},
    {"igFrustCullTraversal", "_guardBandBox", "igBox"},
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
    // Each row gets a fresh owner, so a row cannot pass because of something an earlier row left
    // behind.
    igObject* owner = createByName(row.className);
    ASSERT_NE(owner, nullptr);
    // Borrowed from the owner: it is read before the owner's release and not released here itself.
    igObject* created = fieldObject(owner, row.field);
    ASSERT_NE(created, nullptr);
    EXPECT_STREQ(created->getMeta()->getName(), row.fieldClass);
    owner->release();
  }
  // The frustum-cull traversal also has its base's.
  auto* cull = createByName<igFrustCullTraversal>("igFrustCullTraversal");
  // The table lists just the fields this class adds, so one inherited field stands for the base's
  // set-up having run as well. The two null fields after it show that not every object field is
  // filled at creation.
  EXPECT_NE(cull->_sorter, nullptr);
  EXPECT_EQ(cull->_vc, nullptr);
  EXPECT_EQ(cull->_capabilityManager, nullptr);
  cull->release();
}

TEST(igTraversalSetupTest, CreationSetUpsOfTheTraversals) {
  startSgCore();
  auto* traversal = createByName<igTraversal>("igTraversal");
  // Pointer equality: the instance refers to the class-wide list itself, not to a copy. A change
  // made through _travProcs would therefore reach other traversals using the same list.
  EXPECT_EQ(traversal->_travProcs, igTraversal::getClassFunctionList());
  EXPECT_FALSE(traversal->_nodeSelectProcEnabled);
  traversal->release();

  // Holds the defaults that the frustum-cull traversal shares with its base. The function list and
  // _modeMask are checked separately below because they differ: the mask is 0 for the base and 8
  // for the derived class.
  for (const char* name : {"igCommonTraversal", "igFrustCullTraversal"}) {
    SCOPED_TRACE(name);
    auto* common = createByName<igCommonTraversal>(name);
    ASSERT_NE(common, nullptr);
    EXPECT_FALSE(common->_matrixOptimization->_enabled);
    EXPECT_TRUE(common->_normalizeNormalsEnable->_enabled);
    EXPECT_TRUE(isIdentity(common->_viewMat));
    EXPECT_TRUE(isIdentity(common->_viewMatInv));
    EXPECT_TRUE(isIdentity(common->_projMat));
    // The buffered time starts at -1, so 0 stays distinct from the initial state.
    EXPECT_EQ(common->_timeLongBuf, -1);
    EXPECT_EQ(common->_defaultClearColor.x, 0.0f);
    EXPECT_EQ(common->_defaultClearColor.w, 1.0f);
    common->release();
  }
  auto* common = createByName<igCommonTraversal>("igCommonTraversal");
  EXPECT_EQ(common->_travProcs, igCommonTraversal::getClassFunctionList());
  EXPECT_EQ(common->_modeMask, 0);
  common->release();

  auto* cull = createByName<igFrustCullTraversal>("igFrustCullTraversal");
  EXPECT_EQ(cull->_travProcs, igFrustCullTraversal::getClassFunctionList());
  EXPECT_EQ(cull->_modeMask, 8);
  EXPECT_FALSE(cull->_cd->_enabled);
  EXPECT_EQ(cull->_frustumSphere->_radius, -1.0f);
  EXPECT_TRUE(isIdentity(cull->_compMat));
  EXPECT_EQ(cull->_outerFrustCullScale, 1.0f);
  EXPECT_EQ(cull->_outerScissorWindowScale, 2.0f);
  EXPECT_TRUE(cull->_frustumSphereAccurateTestState);
  EXPECT_FALSE(cull->_frustumBoxAccurateTestState);
  // The expected plane normals come in pairs along x, y and z, positive before negative. Order
  // matters, because row i is compared with _planes[i].
  const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Both boxes must start out with the same six planes, so one loop checks them against one table.
  for (Math::igBox* box : {cull->_frustumBox, cull->_guardBandBox}) {
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      ASSERT_NE(box->_planes[i], nullptr);
      EXPECT_EQ(box->_planes[i]->_norm.x, normals[i][0]);
      EXPECT_EQ(box->_planes[i]->_norm.y, normals[i][1]);
      EXPECT_EQ(box->_planes[i]->_norm.z, normals[i][2]);
      // lowest() is the most negative finite float; min() would be the smallest positive normal
      // value instead.
      EXPECT_EQ(box->_planes[i]->_offset, std::numeric_limits<float>::lowest());
    }
  }
  cull->release();

  auto* intersect = createByName<igIntersectTraversal>("igIntersectTraversal");
  // Each traversal class has to install its own list. Were the base's list left in place, nodes
  // would be dispatched to the base's functions.
  EXPECT_EQ(intersect->_travProcs, igIntersectTraversal::getClassFunctionList());
  EXPECT_EQ(intersect->_mode, 5) << "bounds and triangles, not the per-volume geometry test";
  EXPECT_EQ(intersect->_hitProc, nullptr);
  ASSERT_NE(intersect->_volumes, nullptr) << "one scratch volume per volume class";
  EXPECT_GT(intersect->_volumes->getCount(), 0);
  intersect->release();
}

TEST(igTraversalSetupTest, CreationSetUpOfTheSorter) {
  startSgCore();
  auto* sorter = createByName<igSorter>("igSorter");
  ASSERT_NE(sorter, nullptr);
  EXPECT_EQ(sorter->_mode, 0);
  EXPECT_EQ(sorter->_transparencyDrawMode, 0);
  EXPECT_EQ(sorter->_distanceMode, DISTANCE_SORT_DEFAULT);
  // The count is asserted first, so the indexed reads below do not run on a shorter list. The
  // order is part of the check: light attributes come before the first output list.
  ASSERT_EQ(sorter->_dlist->_contents->getCount(), 2);
  EXPECT_EQ(sorter->_dlist->_contents->get(0), sorter->_lightAttrs);
  EXPECT_EQ(sorter->_dlist->_contents->get(1), sorter->_dlistInFirst);
  // The output lists exist but are empty until something is sorted into them. _dlistInFirst is
  // thus already linked into _dlist while it has no contents of its own.
  for (Attrs::igDisplayListAttr* output :
       {sorter->_dlistInFirst, sorter->_dlistFirst, sorter->_dlistOpaque, sorter->_dlistTransp})
    EXPECT_EQ(output->_contents->getCount(), 0);
  EXPECT_FALSE(sorter->_depthWriteDisable->_enabled);
  // The two cull-face attributes are both enabled and differ in their mode, front against back.
  EXPECT_EQ(sorter->_cullFaceFront->_mode, Gfx::IG_GFX_CULL_FACE_MODE_FRONT);
  EXPECT_TRUE(sorter->_cullFaceFront->_enabled);
  EXPECT_EQ(sorter->_cullFaceBack->_mode, Gfx::IG_GFX_CULL_FACE_MODE_BACK);
  EXPECT_TRUE(sorter->_cullFaceBack->_enabled);
  // Both fields name the same list object, so what is added through one is visible through the
  // other.
  EXPECT_EQ(sorter->_emptyRenderPackage->_cachedStateAttrs, sorter->_emptyRenderPackage->_stateAttrs);
  ASSERT_EQ(sorter->_emptyRenderPackageList->getCount(), 1);
  EXPECT_EQ(sorter->_emptyRenderPackageList->get(0), sorter->_emptyRenderPackage);
  // The empty package, its one-entry list and its one-entry index list belong together: index 0
  // selects entry 0, which is _emptyRenderPackage.
  ASSERT_EQ(sorter->_emptyRenderPackageIndices->getCount(), 1);
  EXPECT_EQ(static_cast<int*>(sorter->_emptyRenderPackageIndices->getData())[0], 0);
  EXPECT_EQ(sorter->_cachedPackage, nullptr);
  EXPECT_EQ(sorter->_compoundPackage, nullptr);
  // The flag is read from the class's field description, not from the instance, so it holds for
  // the class as a whole.
  EXPECT_FALSE(sorter->getMeta()->getMetaFieldByName("_printOutputState")->_persistent);
  sorter->release();
}

TEST(igTraversalSetupTest, SortModeKindsSetAndTestTheirBits) {
  startSgCore();
  auto* traversal = createByName<igCommonTraversal>("igCommonTraversal");
  igSorter* sorter = traversal->_sorter;
  // A new sorter's mode is 0, so none of the three kinds is on yet.
  for (int kind : {1, 2, 3}) EXPECT_FALSE(traversal->getSortMode(kind));
  struct Step {
    int kind;
    bool on;
    int mode;
  };
  // The steps build on each other, starting from mode 0. Kind 2 on sets 0x200 together with 0x3,
  // giving 0x203; kind 3 on adds 0x400, giving 0x603; kind 3 off clears 0x400 and also 0x3,
  // leaving 0x200. Kind 1 on adds 0x100 without 0x3, kind 2 off leaves 0x100, and the unknown kind
  // 4 changes nothing.
  const Step steps[] = {
      {2, true, 0x203}, {3, true, 0x603}, {3, false, 0x200}, {1, true, 0x300}, {2, false, 0x100}, {4, true, 0x100},
  };
  for (const Step& step : steps) {
    traversal->setSortMode(step.kind, step.on);
    EXPECT_EQ(sorter->_mode, step.mode);
  }
  EXPECT_TRUE(traversal->getSortMode(1));
  EXPECT_FALSE(traversal->getSortMode(2));
  // Written directly to get kind 2's own bit without 0x3, which shows that the query depends on
  // 0x200 alone.
  sorter->_mode = 0x200;
  EXPECT_TRUE(traversal->getSortMode(2)) << "kind 2 is on while 0x3 is off";
  // Without a sorter the query answers false instead of reading a mode. The local sorter pointer
  // is not used after this, as the traversal has given up its reference.
  traversal->setSorter(nullptr);
  EXPECT_FALSE(traversal->getSortMode(2));
  traversal->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
