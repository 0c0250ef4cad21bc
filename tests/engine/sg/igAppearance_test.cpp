#include "engine/sg/igAppearance.h"

#include <gtest/gtest.h>

#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/math/igMathConstants.h"
#include "engine/sg/igBlendMatrixSelect.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSkin.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

bool isIdentity(const Math::igMatrix44f& m) {
  for (int i = 0; i < 16; ++i)
    if (m.m[i] != Math::kIGIdentityMatrix.m[i]) return false;
  return true;
}

TEST(igAppearanceTest, NewAppearancesSkinsAndBoneNodesStartFromTheirDefaults) {
  startSgCore();
  auto* appearance = createByName<igAppearance>("igAppearance");
  ASSERT_NE(appearance, nullptr);
  EXPECT_EQ(appearance->_skin, nullptr);
  const Core::igObjectList* lists[] = {appearance->_attachedSkins, appearance->_attachedGraphs,
                                       appearance->_segmentOverrideNameList, appearance->_segmentOverrideGraphList};
  for (const Core::igObjectList* list : lists) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCount(), 0);
  }
  appearance->release();

  auto* skin = createByName<igSkin>("igSkin");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->_skinnedGraph, nullptr);
  EXPECT_EQ(skin->_bound, nullptr);
  skin->release();

  auto* boneSelect = createByName<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect");
  ASSERT_NE(boneSelect, nullptr);
  EXPECT_EQ(boneSelect->_matrixIndex, -1);
  EXPECT_NE(boneSelect->_childList, nullptr);
  boneSelect->release();

  auto* blendSelect = createByName<igBlendMatrixSelect>("igBlendMatrixSelect");
  ASSERT_NE(blendSelect, nullptr);
  ASSERT_NE(blendSelect->_blendMatrixIndices, nullptr);
  EXPECT_EQ(blendSelect->_blendMatrixIndices->getCount(), 0);
  EXPECT_TRUE(isIdentity(blendSelect->_skeletonTransform));
  EXPECT_TRUE(isIdentity(blendSelect->_skeletonInverseTransform));
  blendSelect->release();

  const struct {
    const char* list;
    const char* element;
  } kLists[] = {
      {"igSkinList", "igSkin"},
      {"igAppearanceList", "igAppearance"},
      {"igModelViewMatrixBoneSelectList", "igModelViewMatrixBoneSelect"},
  };
  for (const auto& c : kLists) {
    auto* list = createByName<Core::igObjectList>(c.list);
    ASSERT_NE(list, nullptr) << c.list;
    EXPECT_STREQ(list->getElementMeta()->getName(), c.element);
    list->release();
  }
}

TEST(igAppearanceTest, PropsAttachToBonesAndDetachAgain) {
  startSgCore();
  auto* appearance = createByName<igAppearance>("igAppearance");
  auto* prop = createByName<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect");
  auto* other = createByName<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect");
  appearance->attachGraph(prop);
  appearance->attachGraph(other);
  appearance->attachGraph(nullptr);
  ASSERT_EQ(appearance->_attachedGraphs->getCount(), 2);
  EXPECT_EQ(prop->getRefCount(), 2);
  EXPECT_TRUE(appearance->detachGraph(prop));
  EXPECT_FALSE(appearance->detachGraph(prop));
  EXPECT_EQ(prop->getRefCount(), 1);
  ASSERT_EQ(appearance->_attachedGraphs->getCount(), 1);
  EXPECT_EQ(appearance->_attachedGraphs->get(0), other);
  prop->release();
  other->release();
  appearance->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
