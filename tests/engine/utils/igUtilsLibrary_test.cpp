/*
 * Checks the registration of the Utils classes: a second run leaves the Core's list of classes as
 * it was, and asking for a list class also registers the class of its elements. The first test
 * compares snapshots of that list; the second starts the Core alone.
 */
#include "engine/utils/igUtilsLibrary.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/utils/igValueObjectLists.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using namespace Core;

// The defaulted comparison includes the meta's address, so a class registered anew at another
// place counts as a change even if its numbers agree.
struct MetaState {
  igMetaObject* meta;
  int validity;
  int index;
  int fields;
  bool operator==(const MetaState&) const = default;
};

std::vector<MetaState> registeredClasses() {
  std::vector<MetaState> states;
  __internalObjectList* list = igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* meta = static_cast<igMetaObject*>(list->get(i));
    states.push_back({meta, meta->_validity, meta->_index, meta->getMetaFieldCount()});
  }
  return states;
}

TEST(UtilsLibrary, RegisteringAgainChangesNothing) {
  startUtils();
  const std::vector<MetaState> before = registeredClasses();
  // startUtils() has registered the classes once already, so this is the second time.
  igRegisterUtilsClasses();
  EXPECT_EQ(registeredClasses(), before);
}

// Each test runs in a process of its own, so here no Utils class has
// registered yet.
TEST(UtilsLibrary, AListBringsItsElementClassAlong) {
  startCore();
  // The static is read directly, because getClassMeta() could register the class itself and hide
  // whether the list did.
  ASSERT_EQ(igFloatObject::_Meta, nullptr);
  igMetaObject* list = igFloatObjectList::getClassMeta();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isComplete());
  ASSERT_NE(igFloatObject::_Meta, nullptr);
  EXPECT_TRUE(igFloatObject::_Meta->isComplete());
  auto* made = igFloatObjectList::instantiateFromPool(nullptr);
  EXPECT_EQ(made->getElementMeta(), igFloatObject::_Meta);
  EXPECT_EQ(made->getMeta(), list);
  made->release();
}

}  // namespace
}  // namespace Gap::Utils::testing
