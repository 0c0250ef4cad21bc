/*
 * Checks that a named object holds the shared string pool's single copy of its name, and that one
 * count is given back when the name is cleared or the object destroyed.
 */
#include "engine/core/object/igNamedObject.h"

#include <gtest/gtest.h>

#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {
namespace {

using NamedObjectTest = ObjectListTestBase;

TEST_F(NamedObjectTest, NamesArePooledAndCountedByTheObject) {
  auto* named = make<igNamedObject>(false);
  EXPECT_EQ(named->getName(), nullptr);
  named->setName("node");
  const char* pooled = igGetSharedStringTable()->intern("node");
  EXPECT_EQ(named->getName(), pooled) << "the shared pool's one copy";
  // The count lives in a header directly in front of the characters, so stepping back by the
  // header's size reaches it.
  const int32_t held = reinterpret_cast<const igStringRefHeader*>(pooled - sizeof(igStringRefHeader))->refCount;

  named->setName(named->getName());
  EXPECT_STREQ(named->getName(), "node") << "renaming to its own text keeps it";
  named->setName(nullptr);
  EXPECT_EQ(named->getName(), nullptr);
  EXPECT_EQ(reinterpret_cast<const igStringRefHeader*>(pooled - sizeof(igStringRefHeader))->refCount, held - 1);

  named->setName("node");
  named->release();
  EXPECT_EQ(reinterpret_cast<const igStringRefHeader*>(pooled - sizeof(igStringRefHeader))->refCount, held - 1)
      << "the destroyed object gave its count back";
  igStringRef ours;
  // Takes over the count that intern left with the test, which also kept the header readable after
  // the object was gone.
  ours.adopt(pooled);
}

}  // namespace
}  // namespace Gap::Core::testing
