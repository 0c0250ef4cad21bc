// What the tests of the object lists, named objects, maps, pools and
// contexts share: the object model with these classes registered, a test
// pool, counted test targets, and a check that every object a test made is
// gone again.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object/igObjectList.h"
#include "engine/core/services/igCoreState.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {

// The reference model plus the list, map, pool and context classes.
void igStartObjectListModel();

// A test pool for the objects of one test; at the end, every object the
// test made must be gone (the Core's live-object count is back to its start).
class ObjectListTestBase : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new object of the class in the test pool (count 1, released at the
  // end of the test unless `keep` is false).
  template <class T>
  T* make(bool keep = true) {
    auto* object = static_cast<T*>(igMetaObject::createInstance(T::getClassMeta(), pool_->get()));
    if (keep) made_.push_back(object);
    return object;
  }
  // A target whose `_value` is the value, released at the end of the test.
  igRefTestTarget* target(int value);
  // The targets' `_value` field.
  static igMetaField* valueField();
  // The `_value` of each element (-1 for a null element).
  static std::vector<int> values(const igObjectList* list);

  std::unique_ptr<igScopedTestPool> pool_;
  std::vector<igObject*> made_;
  int64_t aliveAtStart_ = 0;
};

}  // namespace Gap::Core::testing
