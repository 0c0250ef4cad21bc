// The tracked-element record kind has one shared type instance, entered once
// in the object model's list of type instances, which the list's element
// storage names.
#include "engine/gfx/igTrackedElementList.h"

#include <gtest/gtest.h>

#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igRenderListMapList.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

// Compares by pointer identity, each match adding 1, so an absent instance gives 0 and one entered
// twice gives 2. The tests below expect exactly 1, which rules out both.
int timesListed(Core::igMetaField* instance) {
  Core::__internalObjectList* list = Core::igMetaField::getTypeInstanceList();
  int found = 0;
  for (int i = 0; i < list->getCount(); ++i) found += list->get(i) == instance;
  return found;
}

TEST(igTrackedElementListTest, EachRecordKindHasOneTypeInstanceListedOnce) {
  Math::testing::igStartMathTestCore();
  // Both list classes are registered before their record kinds are asked for an instance, and
  // before the meta object is searched for its fields further down.
  igTrackedElementList::registerClass();
  igRenderListMapList::registerClass();
  Core::igMetaField* tracked = igTrackedElementMetaField::getClassTypeInstance();
  Core::igMetaField* map = igRenderListMapMetaField::getClassTypeInstance();
  ASSERT_NE(tracked, nullptr);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(igTrackedElementMetaField::getClassTypeInstance(), tracked) << "asked twice, the same object";
  EXPECT_EQ(timesListed(tracked), 1);
  EXPECT_EQ(timesListed(map), 1);
  EXPECT_EQ(tracked->getSize(), 12);
  EXPECT_EQ(map->getSize(), 16);
  // The cast is unchecked and relies on "_data" being a memory reference field. A failed lookup
  // stays null through the cast, so the assertion after it still catches it.
  auto* data =
      static_cast<Core::igMemoryRefMetaField*>(igTrackedElementList::getClassMeta()->getMetaFieldByName("_data"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->_memType, tracked) << "the list's elements are described by the shared instance";
}

}  // namespace
}  // namespace Gap::Gfx
