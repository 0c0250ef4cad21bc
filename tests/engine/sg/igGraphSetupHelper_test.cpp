// The setup pass's shared function list: one list for every helper, an
// entry for every node class, those registered later too.
#include "engine/sg/igGraphSetupHelper.h"

#include <gtest/gtest.h>

#include "engine/sg/igGroup.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTraversal.h"
#include "engine/sg/igTraversalFunctionList.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// Node classes registered after the library.
class LateSetupNode : public igNode {
  IG_DECLARE_META(LateSetupNode)
};
IG_DEFINE_META(LateSetupNode, igNode, .libraryGuard = &igSgLibraryGuard)

class LateSetupGroup : public igGroup {
  IG_DECLARE_META(LateSetupGroup)
};
IG_DEFINE_META(LateSetupGroup, igGroup, .libraryGuard = &igSgLibraryGuard)

namespace {

TEST(igGraphSetupHelperTest, HelpersShareOneListWithAnEntryForEveryNodeClass) {
  startSgCore();
  igTraversalFunctionList* shared = igGraphSetupHelper::getClassFunctionList();
  ASSERT_NE(shared, nullptr);
  auto* first = createByName<igGraphSetupHelper>("igGraphSetupHelper");
  auto* second = createByName<igGraphSetupHelper>("igGraphSetupHelper");
  EXPECT_EQ(first->_travProcs, shared);
  EXPECT_EQ(second->_travProcs, shared);

  const struct {
    Core::igMetaObject* (*meta)();
    igTraversalFunction function;
  } kCases[] = {
      {&igNode::getClassMeta, &igTraversal::traverseLeaf},
      {&igGroup::getClassMeta, &igTraversal::traverseChildren},
      {&LateSetupNode::getClassMeta, &igTraversal::traverseLeaf},  // registered only now
      {&LateSetupGroup::getClassMeta, &igTraversal::traverseChildren},
  };
  for (const auto& c : kCases) {
    Core::igMetaObject* meta = c.meta();
    SCOPED_TRACE(meta->getName());
    ASSERT_GE(meta->_id, 0);
    EXPECT_EQ(shared->getFunction(meta->_id), c.function);
  }
  first->release();
  second->release();
}

TEST(igGraphSetupHelperTest, AReadHelperTakesTheSharedList) {
  startSgCore();
  auto* helper = createByName<igGraphSetupHelper>("igGraphSetupHelper");
  for (bool swap : {false, true}) {
    igSgRoundTrip trip(helper, swap);
    ASSERT_GT(trip.read, 0);
    auto* read = trip.get<igGraphSetupHelper>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->_travProcs, igGraphSetupHelper::getClassFunctionList());
  }
  helper->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
