/*
 * Checks how function lists behave when entries are stored by index or appended: a store past the
 * end grows the list with null entries, out-of-range access is refused, and trimming cuts the
 * capacity down to the count.
 */
#include "engine/sg/igTraversalFunctionList.h"

#include <gtest/gtest.h>

#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using namespace Core;

int visitOne(igTraversal*, igNode*) { return 1; }
int visitTwo(igTraversal*, igNode*) { return 2; }

TEST(igTraversalFunctionListTest, FunctionsStoredByIndexGrowTheListWithEmptyEntries) {
  startSgCore();
  auto* list = createByName<igTraversalFunctionList>("igTraversalFunctionList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getElementSize(), 4);
  // Index 3 in the new list needs a count of 4, so entries 0 to 2 become null gaps. The later
  // store at index 1 fills a gap and leaves the count at 4.
  EXPECT_TRUE(list->setFunction(3, &visitOne));
  EXPECT_EQ(list->getCount(), 4);
  EXPECT_EQ(list->getFunction(0), nullptr);
  EXPECT_EQ(list->getFunction(2), nullptr);
  EXPECT_EQ(list->getFunction(3), &visitOne);
  EXPECT_TRUE(list->setFunction(1, &visitTwo));
  EXPECT_EQ(list->getCount(), 4);
  EXPECT_EQ(list->getFunction(1), &visitTwo);
  EXPECT_FALSE(list->setFunction(-1, &visitTwo));
  EXPECT_EQ(list->getFunction(-1), nullptr);
  EXPECT_EQ(list->getFunction(4), nullptr);
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 4);
  list->release();
}

TEST(igTraversalFunctionListTest, PopFunctionListHasFourByteEntriesAndTrimsToItsCount) {
  startSgCore();
  auto* list = createByName<igAttrStackManagerPopFunctionList>("igAttrStackManagerPopFunctionList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getElementSize(), 4);
  const int entries[3] = {1, 2, 3};
  list->appendArray(3, entries);
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 3);
  list->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
