// Tests of the containers of pooled strings: the object-list model with a
// test pool, and a check that every pooled string a test interned is freed
// again by its end (the shared string pool holds as many texts as before).
#pragma once

#include "engine/core/object/igStringRefList.h"
#include "engine/core/services/igIntIntHashTable.h"
#include "engine/core/services/igIntObjectHashTable.h"
#include "engine/core/services/igIntUnsignedIntHashTable.h"
#include "engine/core/services/igStringHashTableList.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "engine/core/services/igStringIntListHashTable.h"
#include "engine/core/services/igStringObjectHashTable.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolTable.h"
#include "engine/core/services/igStringTable.h"
#include "engine/core/services/igStringUnsignedIntHashTable.h"
#include "engine/core/services/igStringUnsignedIntListHashTable.h"
#include "engine/core/services/igSymbolTable.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

// Registration makes objects and names that live on: it happens before a
// test starts counting.
inline void igRegisterStringContainers() {
  igStringRefList::registerClass();
  igStringHashTableList::registerClass();
  igStringIntHashTable::registerClass();
  igStringUnsignedIntHashTable::registerClass();
  igStringObjectHashTable::registerClass();
  igStringIntListHashTable::registerClass();
  igStringUnsignedIntListHashTable::registerClass();
  igIntIntHashTable::registerClass();
  igIntUnsignedIntHashTable::registerClass();
  igIntObjectHashTable::registerClass();
  igStringTable::registerClass();
  igSymbolTable::registerClass();
}

class PooledStringTestBase : public ObjectListTestBase {
 protected:
  void SetUp() override {
    igStartObjectListModel();
    igRegisterStringContainers();
    ObjectListTestBase::SetUp();
    stringsAtStart_ = pooledStringCount();
  }
  void TearDown() override {
    ObjectListTestBase::TearDown();
    EXPECT_EQ(pooledStringCount(), stringsAtStart_) << "pooled strings made by the test are still alive";
  }

  // The shared pool's copy of the text, one count held by the result.
  static igStringRef pooled(const char* text) {
    igStringRef ref;
    ref.adopt(igInternShared(text));
    return ref;
  }
  // A reference to the text without pooling it (the text must start at an
  // even address).
  static igStringRef unpooled(const char* text) {
    igStringRef ref;
    ref.set(text);
    return ref;
  }
  // The count of references to a pooled text.
  static int refCount(const igStringRef& ref) { return ref.getHeader()->refCount; }
  static uint32_t pooledStringCount() { return igGetSharedStringTable()->table->count; }

  uint32_t stringsAtStart_ = 0;
};

}  // namespace Gap::Core::testing
