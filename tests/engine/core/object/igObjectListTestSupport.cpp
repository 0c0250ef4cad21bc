/*
 * Provides the shared fixture for object list tests. Starting the model registers the classes once
 * per process; each test then gets its own memory pool and a baseline of live objects. Targets
 * made through the fixture come from that pool and are released at teardown, before the balance is
 * checked and the pool is dropped.
 */
#include "tests/engine/core/object/igObjectListTestSupport.h"

#include "engine/core/object/igBitMaskList.h"
#include "engine/core/object/igBoolListList.h"
#include "engine/core/object/igContext.h"
#include "engine/core/object/igContextExt.h"
#include "engine/core/object/igContextExtInfo.h"
#include "engine/core/object/igContextList.h"
#include "engine/core/object/igFloatListList.h"
#include "engine/core/object/igHandlePool.h"
#include "engine/core/object/igIntListList.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igMetaObjectListList.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igNamedObjectList.h"
#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectListList.h"
#include "engine/core/object/igObjectPool.h"
#include "engine/core/object/igObjectStringMap.h"
#include "engine/core/object/igPointerListList.h"
#include "engine/core/object/igShortListList.h"
#include "engine/core/object/igStringRefListList.h"
#include "engine/core/object/igUnsignedCharListList.h"
#include "engine/core/object/igUnsignedIntListList.h"
#include "engine/core/object/igUnsignedShortListList.h"

namespace Gap::Core::testing {

// May be called before every test: the reference model is started each time, while the
// registrations below run only on the first call.
void igStartObjectListModel() {
  igStartReferenceModel();
  static bool registered = false;
  if (registered) return;
  registered = true;
  igObjectList::registerClass();
  igNonRefCountedObjectList::registerClass();
  igBoolListList::registerClass();
  igShortListList::registerClass();
  igUnsignedShortListList::registerClass();
  igUnsignedCharListList::registerClass();
  igIntListList::registerClass();
  igUnsignedIntListList::registerClass();
  igFloatListList::registerClass();
  igPointerListList::registerClass();
  igObjectListList::registerClass();
  igStringRefListList::registerClass();
  igMetaObjectList::registerClass();
  igMetaObjectListList::registerClass();
  igMetaFieldList::registerClass();
  igBitMaskList::registerClass();
  igNamedObject::registerClass();
  igNamedObjectList::registerClass();
  igObjectStringMap::registerClass();
  igObjectPool::registerClass();
  igHandlePool::registerClass();
  igContextList::registerClass();
  igContext::registerClass();
  igContextExtInfo::registerClass();
  igContextExt::registerClass();
}

void ObjectListTestBase::SetUp() {
  igStartObjectListModel();
  {
    // The pool object comes from the C library: with the Core running, its
    // construction would ask every pool whether it owns that address.
    igBeforeCoreRuns scope;
    // Room for 4 * 1024 * 1024 = 4194304 bytes, made anew for each test.
    pool_ = std::make_unique<igScopedTestPool>(4 * 1024 * 1024, "ListTest");
  }
  // Read last, so objects created while starting the model or the pool are not blamed on the test.
  aliveAtStart_ = igCoreState::_objectsAlive;
}

void ObjectListTestBase::TearDown() {
  for (igObject* object : made_) object->release();
  made_.clear();
  EXPECT_EQ(igCoreState::_objectsAlive, aliveAtStart_) << "objects made by the test are still alive";
  // Must stay last, because the released targets were allocated from this pool.
  pool_.reset();
}

// The caller borrows the pointer; the fixture keeps the creation reference until TearDown, so a
// target outlives its removal from a list.
igRefTestTarget* ObjectListTestBase::target(int value) {
  igRefTestTarget* made = igNewTarget(pool_->get(), value);
  made_.push_back(made);
  return made;
}

// Relies on SetUp having started the model, since the field is looked up by name in the class's
// meta.
igMetaField* ObjectListTestBase::valueField() { return igRefTestTarget::_Meta->getMetaFieldByName("_value"); }

// Elements must be igRefTestTarget objects, as the cast is not checked. A null element reads as
// -1, so a list of 5, null and 7 gives {5, -1, 7}, and a target holding -1 would look the same as
// null.
std::vector<int> ObjectListTestBase::values(const igObjectList* list) {
  std::vector<int> result;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* element = static_cast<igRefTestTarget*>(list->get(i));
    result.push_back(element ? element->_value : -1);
  }
  return result;
}

}  // namespace Gap::Core::testing
