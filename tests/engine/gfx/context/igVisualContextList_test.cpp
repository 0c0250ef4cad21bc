// Context lists hold their contexts without counting them; a context that
// dies leaves every list it is in, so no list keeps a dangling element.
#include "engine/gfx/context/igVisualContextList.h"

#include <gtest/gtest.h>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/igVisualContext.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

igVisualContext* makeVisualContext() {
  return static_cast<igVisualContext*>(Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
}

void append(igVisualContextList* list, igVisualContext* context) {
  Core::igObject* element = context;
  ASSERT_GE(list->insertAt(list->getCount(), 1, &element), 0);
}

TEST(igVisualContextListTest, AReleasedContextLeavesEveryList) {
  Math::testing::igStartMathTestCore();
  auto* first = igVisualContextList::instantiateFromPool(nullptr);
  auto* second = igVisualContextList::instantiateFromPool(nullptr);
  igVisualContext* kept = makeVisualContext();
  igVisualContext* dying = makeVisualContext();
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(dying, nullptr);
  const int before = dying->getRefCount();
  append(first, dying);
  append(first, kept);
  append(first, dying);
  append(second, dying);
  EXPECT_EQ(dying->getRefCount(), before) << "listing counts nothing";

  dying->release();
  ASSERT_EQ(first->getCount(), 1);
  EXPECT_EQ(first->get(0), kept);
  EXPECT_EQ(second->getCount(), 0);

  // A list released before its contexts is forgotten: the context's release
  // touches no dead list.
  first->release();
  kept->release();
  EXPECT_EQ(second->getCount(), 0);
  second->release();
}

}  // namespace
}  // namespace Gap::Gfx
