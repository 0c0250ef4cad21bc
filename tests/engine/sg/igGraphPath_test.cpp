#include "engine/sg/igGraphPath.h"

#include <gtest/gtest.h>

#include "engine/math/igMathConstants.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igTransform.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using Math::igMatrix44f;

igTransform* transformOf(float sx, float tx, float ty, int target = 0) {
  igTransform* transform = igTransform::instantiateFromPool(nullptr);
  transform->_m = Math::kIGIdentityMatrix;
  transform->_m.m[0] = transform->_m.m[5] = transform->_m.m[10] = sx;
  transform->_m.m[12] = tx;
  transform->_m.m[13] = ty;
  transform->_target = target;
  return transform;
}

// root > scale 2 > translate (1, 0, 0) > translate (0, 2, 0) > texture
// transform (translate 5, 5) > leaf.
TEST(igGraphPathTest, PathTransformsComposeModelViewTransformsFromTheTail) {
  startSgCore();
  auto* path = createByName<igGraphPath>("igGraphPath");
  igNode* nodes[] = {igGroup::instantiateFromPool(nullptr),
                     transformOf(2, 0, 0),
                     transformOf(1, 1, 0),
                     transformOf(1, 0, 2),
                     transformOf(1, 5, 5, 9),
                     igNode::instantiateFromPool(nullptr)};
  for (igNode* node : nodes) {
    path->_path->append(node);
    node->release();
  }
  EXPECT_EQ(path->getNodeCount(), 6);
  EXPECT_EQ(path->getTail(), nodes[5]);

  struct {
    int count;
    float x, y, scale;
  } const kCases[] = {
      {0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}, {3, 2, 0, 2}, {4, 2, 4, 2}, {6, 2, 4, 2}, {99, 2, 4, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.count);
    igMatrix44f out;
    path->getTransformToIndex(c.count, out, 0);
    EXPECT_FLOAT_EQ(out.m[12], c.x);
    EXPECT_FLOAT_EQ(out.m[13], c.y);
    EXPECT_FLOAT_EQ(out.m[0], c.scale);
    EXPECT_FLOAT_EQ(out.m[15], 1.0f);
  }
  igMatrix44f whole;
  path->getTransform(whole, 0);
  EXPECT_FLOAT_EQ(whole.m[12], 2.0f);
  EXPECT_FLOAT_EQ(whole.m[13], 4.0f);

  // The unscaled path of the edge case: translate (1, 0, 0) then (0, 2, 0).
  auto* plain = createByName<igGraphPath>("igGraphPath");
  for (int i : {0, 2, 3, 4}) plain->_path->append(nodes[i]);
  plain->getTransform(whole, 0);
  EXPECT_FLOAT_EQ(whole.m[12], 1.0f);
  EXPECT_FLOAT_EQ(whole.m[13], 2.0f);
  EXPECT_FLOAT_EQ(whole.m[14], 0.0f);
  plain->release();
  path->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
