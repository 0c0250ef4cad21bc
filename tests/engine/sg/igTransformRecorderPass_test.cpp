// A recorder built in code, under a transform under a group, filled by a
// whole drawing pass as the game's render layers run one: a view matrix and
// a time set, the pass reset, then applied to the root.
#include <gtest/gtest.h>

#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformRecorder.h"
#include "tests/engine/sg/igGenericPassFixture.h"

namespace Gap::Sg::testing {
namespace {

bool near(const Math::igMatrix44f& a, const Math::igMatrix44f& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] - b.m[i] > 1e-4f || b.m[i] - a.m[i] > 1e-4f) return false;
  return true;
}

TEST_F(igGenericPassTest, ARecorderUnderATransformRecordsInAWholePass) {
  Core::igSmartPointer<igGroup> root;
  root.adopt(igGroup::instantiateFromPool(nullptr));
  auto* transform = igTransform::instantiateFromPool(nullptr);
  transform->_m = translation(1, 2, 3);
  root->appendChild(transform);
  transform->release();
  auto* recorder = igTransformRecorder::instantiateFromPool(nullptr);
  transform->appendChild(recorder);
  recorder->release();
  pass->_userTimeState = true;

  // Two frames from two views: each records its own.
  for (const Math::igMatrix44f& view : {translation(0, 0, -5), translation(4, -1, -8)}) {
    pass->setViewMatrix(view);
    pass->setTime(1000000000);
    pass->reset();
    pass->apply(root);
    EXPECT_TRUE(near(recorder->_m, translation(1, 2, 3)));
    EXPECT_TRUE(near(recorder->_mvm, product(translation(1, 2, 3), view)));
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
