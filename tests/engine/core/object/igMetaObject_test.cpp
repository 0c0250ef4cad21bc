/*
 * Exercises classes through their meta objects: creating, reading in, copying and destroying
 * instances, choosing pool and alignment, walking the class tree and using the services every
 * object offers. Hooks of the test classes append to one shared log, and comparing it with an
 * expected list fixes their order. The fixture clears that log and notes the number of live
 * objects before each test; TearDown demands the same number afterwards. A test must therefore
 * release what it creates, or raise alive_ for objects meant to stay. The meta objects are shared
 * between tests, so changes to them are undone on the spot.
 */
#include "engine/core/object/igMetaObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

namespace Gap::Core::testing {
namespace {

using Log = std::vector<std::string>;

class MetaObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartObjectModel();
    igRegisterTestClasses();
    igTestLog().clear();
    // Read after the classes are registered, so that objects made by registration belong to the
    // baseline and are not taken for leaks.
    alive_ = igCoreState::_objectsAlive;
  }
  void TearDown() override { EXPECT_EQ(igCoreState::_objectsAlive, alive_) << "live objects must balance"; }

  static igMemoryPool* pool(int handle) { return igGetMemoryPool(handle); }

  int64_t alive_ = 0;
};

TEST_F(MetaObjectTest, CreationAndDestructionRunInTheirOrder) {
  igMetaObject* meta = igTestBase::getClassMeta();
  // Counts on shared classes and pools are compared with a value taken beforehand, not with fixed
  // numbers, since registration and earlier tests may have left their own.
  const int instances = meta->_instanceCount;
  igMemoryPool* defaultPool = igGetDefaultMemoryPool();
  const unsigned int blocks = defaultPool->_localNetAllocationCount;

  auto* object = static_cast<igTestBase*>(igMetaObject::createInstance(meta));
  ASSERT_NE(object, nullptr);
  // The field is constructed and initialised before userConstruct, and it is reset before
  // userReset, so each user hook finds the field work of its stage done. Resetting applies the
  // defaults, which is why _a is 7 and _logged is 3 afterwards.
  EXPECT_EQ(igTestLog(), (Log{"construct _logged", "initialize _logged", "userConstruct(true)", "reset _logged",
                              "userReset(true)", "userInitialize(false)"}));
  EXPECT_EQ(object->getRefCount(), 1);
  EXPECT_FALSE(object->getFlag());
  EXPECT_EQ(object->getMeta(), meta);
  EXPECT_EQ(object->_a, 7);
  EXPECT_EQ(object->_logged, 3);
  EXPECT_EQ(meta->_instanceCount, instances + 1);
  EXPECT_EQ(igCoreState::_objectsAlive, alive_ + 1);
  EXPECT_EQ(object->getMemoryPool(), defaultPool);

  igTestLog().clear();
  object->release();
  // Destruction mirrors creation: the user hooks run while the field is still intact, and only
  // then is the field destructed and released. The log was cleared first, so these five entries
  // come from release alone.
  EXPECT_EQ(igTestLog(), (Log{"trimMemory", "userRelease", "userDestruct", "destruct _logged", "release _logged"}));
  EXPECT_EQ(meta->_instanceCount, instances);
  EXPECT_EQ(defaultPool->_localNetAllocationCount, blocks) << "the block went back to its pool";
}

// A class registered while the Core runs gets a meta object created through
// igMetaObject's own class: every member starts at its registered default,
// whatever the memory held, and the meta object's lists go with it.
TEST_F(MetaObjectTest, MetaObjectsCreatedWhileTheCoreRunsTakeTheRegisteredDefaults) {
  igMemoryPool* metaData = pool(kIGMemoryPoolHandleMetaData);
  void* scribble = metaData->malloc(sizeof(igMetaObject));
  std::memset(scribble, 0x5A, sizeof(igMetaObject));
  metaData->free(scribble);
  // The list class counts its instances, which reveals the field list that comes with a meta
  // object: one more after creation, and back to this number once both meta objects are released.
  const int lists = __internalObjectList::_Meta->getInstanceCount(false);

  auto* meta = static_cast<igMetaObject*>(igMetaObject::createInstance(igMetaObject::_Meta, metaData));
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->_id, -1);
  EXPECT_EQ(meta->_index, -1);
  EXPECT_EQ(meta->_majorVersion, 1);
  EXPECT_EQ(meta->_minorVersion, 0);
  EXPECT_FALSE(meta->_volatile);
  EXPECT_TRUE(meta->_persistent);
  EXPECT_FALSE(meta->_abstractState);
  EXPECT_EQ(meta->getName(), nullptr);
  EXPECT_EQ(meta->_runTimeSize, -1);
  EXPECT_EQ(meta->_validity, 0);
  ASSERT_NE(meta->_metaFields, nullptr) << "made with the meta object";
  EXPECT_EQ(meta->_metaFields->getMeta(), __internalObjectList::_Meta);
  EXPECT_EQ(meta->getMetaFieldCount(), 0);
  EXPECT_EQ(meta->_metaFields->getRefCount(), 1);
  EXPECT_EQ(igFindPoolOfPointer(meta->_metaFields), metaData) << "in the meta object's pool";
  EXPECT_EQ(meta->_instanceCount, 0);
  EXPECT_EQ(meta->_instances, nullptr);
  EXPECT_EQ(meta->_children, nullptr);
  EXPECT_EQ(meta->_parent, nullptr);
  EXPECT_EQ(meta->_abstractProxy, nullptr);
  EXPECT_EQ(meta->_writeProxy, nullptr);
  EXPECT_EQ(meta->_templateObject, nullptr);
  EXPECT_EQ(meta->_sizeofSize, -1);
  EXPECT_EQ(meta->_setupFunction, nullptr);
  EXPECT_EQ(meta->_cleanupFunction, nullptr);
  EXPECT_EQ(meta->_getMetaObjectFunction, nullptr);
  EXPECT_EQ(meta->_requiredAlignment, 4);
  EXPECT_EQ(meta->_vTablePointer, nullptr);
  EXPECT_EQ(meta->getPoolName(), nullptr);
  EXPECT_EQ(__internalObjectList::_Meta->getInstanceCount(false), lists + 1);

  // Used as a class: it lists fields and children, and lets go of both.
  igMetaField* inherited = igTestBase::_Meta->getMetaFieldByName("_logged");
  const int held = inherited->getRefCount();
  // Inheriting shares the parent's field descriptors instead of copying them: the count stays the
  // same as the parent's, and each shared descriptor gains a reference. The new class also enters
  // the parent's list of children.
  meta->inheritFrom(igTestBase::_Meta);
  EXPECT_EQ(inherited->getRefCount(), held + 1);
  EXPECT_EQ(meta->getMetaFieldCount(), igTestBase::_Meta->getMetaFieldCount());
  auto* child = static_cast<igMetaObject*>(igMetaObject::createInstance(igMetaObject::_Meta, metaData));
  child->inheritFrom(meta);
  ASSERT_EQ(meta->getChildCount(), 1);
  // Takes the temporary class out of igTestBase's children before it is released. The parent is
  // shared with other tests, and DescendantsArePreOrder expects exactly two children there.
  igTestBase::_Meta->_children->remove(meta);
  child->release();
  meta->release();
  EXPECT_EQ(__internalObjectList::_Meta->getInstanceCount(false), lists);
  EXPECT_EQ(inherited->getRefCount(), held) << "the inherited fields were given back";
}

TEST_F(MetaObjectTest, ObjectsLiveUntilTheLastRelease) {
  igObject* object = igMetaObject::createInstance(igTestBase::getClassMeta());
  object->addRef();
  object->addRef();
  // Creation gives one reference and the two addRef calls make three. After two releases one is
  // left, so the log must still hold just the six creation entries; the third release destroys the
  // object.
  object->release();
  object->release();
  EXPECT_EQ(igTestLog().size(), 6u) << "creation hooks only";
  object->release();
  EXPECT_EQ(igTestLog().back(), "release _logged");
}

TEST_F(MetaObjectTest, RunTimeFieldsLiveInThePrefixInFrontOfTheObject) {
  igMetaObject* meta = igTestDerived::getClassMeta();
  EXPECT_EQ(meta->_runTimeSize, 4);
  igMetaField* hidden = meta->getMetaFieldByName("_hidden");
  ASSERT_NE(hidden, nullptr);
  // The negative offset places the field before the object's address: four bytes of run-time data
  // occupy offsets -4 to -1.
  EXPECT_EQ(hidden->_offset, -4);

  auto* object = static_cast<igTestDerived*>(igMetaObject::createInstance(meta));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(static_cast<char*>(object->getMemoryBase()), reinterpret_cast<char*>(object) - 4);
  // The block starts at the memory base, four bytes before the object, so the pool is looked up
  // with that address and not with the object pointer.
  EXPECT_EQ(igFindPoolOfPointer(object->getMemoryBase()), igGetDefaultMemoryPool());
  EXPECT_EQ(object->_a, 7);
  EXPECT_EQ(object->_b, 9);
  object->release();
}

TEST_F(MetaObjectTest, PoolIsTheGivenOneElseTheClassPoolElseDefault) {
  igMemoryPool* metaData = pool(kIGMemoryPoolHandleMetaData);
  igMemoryPool* string = pool(kIGMemoryPoolHandleString);
  // Guards the table below. If either pool were the default one, a creation that ignored the given
  // pool or the class pool would still pass.
  ASSERT_NE(metaData, igGetDefaultMemoryPool());
  ASSERT_NE(string, igGetDefaultMemoryPool());
  igMetaObject* base = igTestBase::getClassMeta();

  struct Case {
    const char* what;
    igMetaObject* meta;
    igMemoryPool* given;
    const char* poolName;
    igMemoryPool* expected;
  };
  const Case cases[] = {
      {"given pool", base, metaData, nullptr, metaData},
      {"no pool, no class pool", base, nullptr, nullptr, igGetDefaultMemoryPool()},
      {"class pool", igTestHolder::getClassMeta(), nullptr, nullptr, string},
      {"class pool that does not exist", base, nullptr, "NoSuchPool", igGetDefaultMemoryPool()},
  };
  for (const Case& c : cases) {
    if (c.poolName) c.meta->setPoolName(c.poolName);
    igObject* object = igMetaObject::createInstance(c.meta, c.given);
    // Changed again before the first ASSERT, which would leave the test at once on failure and let
    // a pool name that does not exist stay on the shared class.
    if (c.poolName) c.meta->setPoolName("");
    ASSERT_NE(object, nullptr) << c.what;
    EXPECT_EQ(object->getMemoryPool(), c.expected) << c.what;
    EXPECT_EQ(igFindPoolOfPointer(object), c.expected) << c.what;
    object->release();
  }
}

TEST_F(MetaObjectTest, AbstractClassesYieldNullOrTheirProxysClass) {
  const int64_t alive = igCoreState::_objectsAlive;
  // No proxy leads to a concrete class here, so creation answers null and the live count does not
  // move.
  EXPECT_EQ(igMetaObject::createInstance(igTestAbstract::getClassMeta()), nullptr);
  EXPECT_EQ(igCoreState::_objectsAlive, alive);

  // igTestProxied -> igTestProxyMiddle (abstract) -> igTestDerived.
  igMemoryPool* metaData = pool(kIGMemoryPoolHandleMetaData);
  // Follows two steps: the first proxy is itself abstract, so its own proxy decides and an
  // igTestDerived is made. The instance is counted for that class, and the count of the abstract
  // class asked for stays 0.
  igObject* object = igMetaObject::createInstance(igTestProxied::getClassMeta(), metaData);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getMeta(), igTestDerived::_Meta);
  EXPECT_EQ(object->getMemoryPool(), metaData) << "the pool given to the abstract class";
  EXPECT_EQ(igTestProxied::_Meta->_instanceCount, 0);
  object->release();
}

TEST_F(MetaObjectTest, ClassesNeedingMoreAlignmentThanThePoolAreAllocatedAligned) {
  igMetaObject* meta = igTestAligned::getClassMeta();
  ASSERT_EQ(meta->_requiredAlignment, 64);
  // The case only means something while the pool's own alignment is below 64; otherwise a plain
  // allocation would already do.
  ASSERT_LT(igGetDefaultMemoryPool()->getAlignment(), 64u);

  const int aligned = igMetaObject::_alignedObjectCount;
  const int plain = igMetaObject::_nonAlignedObjectCount;
  std::vector<igObject*> objects;
  // Several objects are made because a single one could land on a multiple of 64 by chance.
  for (int i = 0; i < 4; ++i) {
    objects.push_back(igMetaObject::createInstance(meta));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(objects.back()) % 64, 0u);
  }
  EXPECT_EQ(igMetaObject::_alignedObjectCount, aligned + 4);
  EXPECT_EQ(igMetaObject::_nonAlignedObjectCount, plain);

  // The flag is static and affects every class, so it is on for a single creation. That object is
  // counted as not aligned, and its address is not checked since the class's requirement is not
  // applied to it.
  igMetaObject::_noAutoAlign = true;
  objects.push_back(igMetaObject::createInstance(meta));
  igMetaObject::_noAutoAlign = false;
  EXPECT_EQ(igMetaObject::_alignedObjectCount, aligned + 4);
  EXPECT_EQ(igMetaObject::_nonAlignedObjectCount, plain + 1);
  for (igObject* object : objects) object->release();
}

// Made, read for a file and copied, each object lies 16-byte aligned inside
// a plain block of its pool, the run-time prefix in front of it, and its
// release gives back exactly that block.
TEST_F(MetaObjectTest, ClassesNeedingSixteenBytesLieAlignedInsideAPlainBlock) {
  igMetaObject* meta = igTestAlignedInBlock::getClassMeta();
  ASSERT_EQ(meta->_requiredAlignment, 16);
  ASSERT_EQ(meta->_runTimeSize, 4);
  igMemoryPool* defaultPool = igGetDefaultMemoryPool();
  ASSERT_LT(defaultPool->getAlignment(), 16u);
  const unsigned int blocks = defaultPool->_localNetAllocationCount;
  const unsigned int bytes = defaultPool->getNetAllocated();
  const int aligned = igMetaObject::_alignedObjectCount;

  std::vector<igObject*> objects;
  for (int i = 0; i < 4; ++i) objects.push_back(igMetaObject::createInstance(meta));
  // An object made for reading is only constructed. It needs initializeReadInstance before _value
  // holds its default of 5 and before it can be compared with the others.
  objects.push_back(igMetaObject::createInstanceForRead(meta, defaultPool));
  if (objects.back()) objects.back()->initializeReadInstance(meta);
  // Copying is the third way to get such an object and must respect the alignment too. A null from
  // any of the three is caught by the ASSERT in the loop, so the guards here merely avoid using it
  // first.
  objects.push_back(objects.front() ? objects.front()->createCopy(1) : nullptr);
  for (igObject* object : objects) {
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 16, 0u);
    auto* base = static_cast<char*>(object->getMemoryBase());
    EXPECT_LE(reinterpret_cast<char*>(object) + meta->_sizeofSize, base + meta->getInstanceBlockSize());
    // The prefix takes 4 bytes and the word another 4, so the object starts at least 8 bytes into
    // its block. Together with the check above, this keeps both ends of the object inside the
    // block.
    EXPECT_GE(reinterpret_cast<char*>(object) - meta->_runTimeSize - 4, base) << "room for the prefix and the word";
    EXPECT_EQ(igFindPoolOfPointer(base), defaultPool);
    EXPECT_EQ(object->getMemoryPool(), defaultPool);
    EXPECT_EQ(static_cast<igTestAlignedInBlock*>(object)->_value, 5);
  }
  // Four created, one read and one copied make six objects and six blocks. A separate block for
  // the prefix or the alignment would raise the count.
  EXPECT_EQ(defaultPool->_localNetAllocationCount, blocks + objects.size()) << "one block per object";
  EXPECT_EQ(igMetaObject::_alignedObjectCount, aligned + static_cast<int>(objects.size()));
  for (igObject* object : objects) object->release();
  EXPECT_EQ(defaultPool->_localNetAllocationCount, blocks);
  EXPECT_EQ(defaultPool->getNetAllocated(), bytes);
}

TEST_F(MetaObjectTest, FailedAllocationYieldsNullAndCountsNothing) {
  igMetaObject* meta = igTestAligned::getClassMeta();
  const int size = meta->_sizeofSize;
  const int instances = meta->_instanceCount;
  // About 2 GB, which the pool is expected to refuse. The value is 255 below the largest int,
  // leaving a little room for additions to the size before it would overflow.
  meta->_sizeofSize = 0x7FFFFF00;
  igObject* object = igMetaObject::createInstance(meta, pool(kIGMemoryPoolHandleMetaData));
  // Restored before anything is checked, because the class is shared and later creations need its
  // real size.
  meta->_sizeofSize = size;
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(meta->_instanceCount, instances);
  // TearDown checks that the live-object count did not move.
}

TEST_F(MetaObjectTest, HolderReleasesWhatItsFieldsOwn) {
  auto* holder = static_cast<igTestHolder*>(igMetaObject::createInstance(igTestHolder::getClassMeta()));
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->_member, nullptr);
  EXPECT_EQ(holder->_member->getRefCount(), 1);
  EXPECT_EQ(holder->_member->getMemoryPool(), holder->getMemoryPool()) << "the member comes from the holder's pool";
  // Two more than at the start: creating the holder also made its member. The holder owns the
  // member's single reference, so releasing the holder is enough to destroy both.
  EXPECT_EQ(igCoreState::_objectsAlive, alive_ + 2);
  igTestLog().clear();
  holder->release();
  EXPECT_EQ(igTestLog(), (Log{"trimMemory", "userRelease", "userDestruct", "destruct _logged", "release _logged"}))
      << "the member was destroyed with its holder";
}

TEST_F(MetaObjectTest, ObjectsForReadingAreOnlyConstructedUntilTheReaderCompletesThem) {
  igMetaObject* meta = igTestBase::getClassMeta();
  const int instances = meta->_instanceCount;
  igObject* object = igMetaObject::createInstanceForRead(meta, nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(igTestLog(), (Log{"construct _logged"}));
  EXPECT_EQ(object->getRefCount(), 1);
  // An object made for reading is already among the live objects but not yet in its class's
  // instance count. That count goes up when initializeReadInstance completes it.
  EXPECT_EQ(meta->_instanceCount, instances);
  EXPECT_EQ(igCoreState::_objectsAlive, alive_ + 1);

  igTestLog().clear();
  // The class passed in is the one the data named, which may differ from the object's own class.
  // As igTestProxied has a proxy, the object is told its name first. The hooks then get the
  // opposite flags to a normal creation: userConstruct(false), userReset(false) and
  // userInitialize(true).
  object->initializeReadInstance(igTestProxied::getClassMeta());
  EXPECT_EQ(igTestLog(),
            (Log{"userReadMemory igTestProxied", "userConstruct(false)", "userReset(false)", "userInitialize(true)"}));
  EXPECT_EQ(meta->_instanceCount, instances + 1);
  object->release();

  // A named class without a proxy is not told; an incomplete class gives null.
  object = igMetaObject::createInstanceForRead(meta, nullptr);
  igTestLog().clear();
  object->initializeReadInstance(igTestBase::_Meta);
  EXPECT_EQ(igTestLog().front(), "userConstruct(false)");
  object->release();
  static igMetaObject* neverRegistered = nullptr;
  // Fills the slot with a meta object that has no registered class behind it. Its validity stays
  // 0, and createInstanceForRead refuses such a class with null.
  igMetaObject::getMetaStorage(&neverRegistered);
  ASSERT_NE(neverRegistered, nullptr);
  alive_ += 2;  // the empty meta object and its field list stay
  EXPECT_EQ(neverRegistered->_validity, 0);
  EXPECT_EQ(igMetaObject::createInstanceForRead(neverRegistered, nullptr), nullptr);
}

TEST_F(MetaObjectTest, InstancesListHoldsExactlyTheLiveInstances) {
  igMetaObject* meta = igTestBase::getClassMeta();
  // The list is null by default and is installed here by hand, so that creation and destruction
  // start entering objects in it. It holds no references: the single release of an object below
  // still destroys it.
  meta->_instances = __internalNonRefCountedObjectList::instantiateFromPool(nullptr);
  igObject* first = igMetaObject::createInstance(meta);
  igObject* second = igMetaObject::createInstance(meta);
  EXPECT_EQ(meta->_instances->getCount(), 2);
  EXPECT_EQ(meta->_instances->get(0), first);
  EXPECT_EQ(meta->_instances->get(1), second);
  first->release();
  EXPECT_EQ(meta->_instances->getCount(), 1);
  // Removal closes the gap, so the second object moves from index 1 to index 0. Positions in this
  // list do not stay valid across a release.
  EXPECT_EQ(meta->_instances->get(0), second);
  second->release();
  EXPECT_EQ(meta->_instances->getCount(), 0);
  // The list belongs to the test and is itself an object. The pointer on the class is cleared
  // right after, since later instances would otherwise be entered in a list that is gone.
  igObject::releaseIfSet(meta->_instances);
  meta->_instances = nullptr;
}

TEST_F(MetaObjectTest, InstanceCountsAddUpOverSubclasses) {
  igMetaObject* base = igTestBase::getClassMeta();
  const int before = base->getInstanceCount(true);
  // One object each of the base and its two subclasses. The plain count of the base sees 1 of
  // them, while the count over subclasses rises by 3.
  igObject* objects[] = {igMetaObject::createInstance(base), igMetaObject::createInstance(igTestDerived::_Meta),
                         igMetaObject::createInstance(igTestOverride::_Meta)};
  EXPECT_EQ(base->getInstanceCount(false), 1);
  EXPECT_EQ(base->getInstanceCount(true), before + 3);
  EXPECT_EQ(igTestDerived::_Meta->getInstanceCount(true), 1);
  for (igObject* object : objects) object->release();
  EXPECT_EQ(base->getInstanceCount(true), before);
}

TEST_F(MetaObjectTest, DescendantsArePreOrder) {
  igMetaObject* base = igTestBase::getClassMeta();
  EXPECT_EQ(base->getChildCount(), 2);
  EXPECT_EQ(base->getChild(0), igTestDerived::_Meta);
  EXPECT_EQ(base->getChild(1), igTestOverride::_Meta);
  EXPECT_EQ(base->getDescendantCount(), 3);
  // Index 0 is the class itself, followed by each child with its own subtree. The descendant count
  // therefore includes the class: one base and two leaves give 3, and index 3 is the first past
  // the end.
  EXPECT_EQ(base->getDescendant(0), base);
  EXPECT_EQ(base->getDescendant(1), igTestDerived::_Meta);
  EXPECT_EQ(base->getDescendant(2), igTestOverride::_Meta);
  EXPECT_EQ(base->getDescendant(3), nullptr);
  EXPECT_EQ(igTestDerived::_Meta->getDescendantCount(), 1) << "a leaf counts itself";

  igMetaObject* root = igObject::getClassMeta();
  const int all = root->getDescendantCount();
  // Walks the whole tree from the root, so it also covers deeper nesting than the test classes
  // have. An index equal to the count must answer null here as well.
  for (int n = 0; n < all; ++n) EXPECT_TRUE(root->getDescendant(n)->isOfType(root));
  EXPECT_EQ(root->getDescendant(all), nullptr);
}

TEST_F(MetaObjectTest, ClassesAreFoundByNameOnlyOnceTheCoreRuns) {
  EXPECT_EQ(igMetaObject::findMetaObject("igTestDerived"), igTestDerived::_Meta);
  EXPECT_EQ(igMetaObject::findMetaObject("igMetaObject"), igMetaObject::_Meta);
  EXPECT_EQ(igMetaObject::findMetaObject("igNoSuchClass"), nullptr);
  EXPECT_EQ(igMetaObject::findMetaObject(nullptr), nullptr);
  {
    // The braces limit the guard to this one lookup. Even a registered class is not found by name
    // in that state, and the calls after the block need the Core running again.
    igBeforeCoreRuns scope;
    EXPECT_EQ(igMetaObject::findMetaObject("igTestDerived"), nullptr);
  }
  igSmartPointer<igObject> object = igMetaObject::createInstanceByNameRef("igTestDerived");
  ASSERT_NE(object.get(), nullptr);
  EXPECT_EQ(object->getRefCount(), 1) << "the smart pointer holds the creation reference";
  EXPECT_EQ(object->getMeta(), igTestDerived::_Meta);
  EXPECT_EQ(igMetaObject::createInstanceByName("igNoSuchClass"), nullptr);
}

TEST_F(MetaObjectTest, OverriddenDefaultBelongsToTheSubclassOnly) {
  igObject* base = igMetaObject::createInstance(igTestBase::getClassMeta());
  igObject* override = igMetaObject::createInstance(igTestOverride::getClassMeta());
  EXPECT_EQ(static_cast<igTestBase*>(base)->_a, 7);
  EXPECT_EQ(static_cast<igTestBase*>(override)->_a, 99);
  // Overriding a default gives the subclass a descriptor of its own. Had it changed the inherited
  // one, new igTestBase objects would start at 99 as well.
  EXPECT_NE(igTestOverride::_Meta->getMetaFieldByName("_a"), igTestBase::_Meta->getMetaFieldByName("_a"));
  EXPECT_EQ(igTestBase::k_a, igTestBase::_Meta->getMetaFieldByName("_a")) << "the storage slot keeps the parent's";
  base->release();
  override->release();
}

// --- Per-object services -------------------------------------------------------

TEST_F(MetaObjectTest, ClassNameAndTypeTests) {
  // The placeholder class (and its field list) lives from its first use on.
  ASSERT_STREQ(igMetaObject::getUninitializedMeta()->getName(), "<uninitialized>");
  // Taken again because the placeholder class may have been created just above. It stays alive,
  // and TearDown would otherwise report it as a leak.
  alive_ = igCoreState::_objectsAlive;
  igSmartPointer<igObject> object = igMetaObject::createInstanceRef(igTestDerived::getClassMeta());
  EXPECT_STREQ(object->getClassName(), "igTestDerived");
  EXPECT_EQ(object->isOfType(igTestDerived::_Meta), 1);
  EXPECT_EQ(object->isOfType(igTestBase::_Meta), 1);
  EXPECT_EQ(object->isOfType(igObject::_Meta), 1);
  EXPECT_EQ(object->isOfType(igTestOverride::_Meta), 0);
  EXPECT_EQ(igTestBase::_Meta->isOfType(igTestDerived::_Meta), 0);
  // Declared after the object, so it is destroyed before it: the Core counts as running again by
  // the time the smart pointer releases its reference. Until then even a valid object answers with
  // the placeholder name.
  igBeforeCoreRuns scope;
  EXPECT_STREQ(object->getClassName(), "<uninitialized>");
}

TEST_F(MetaObjectTest, DumpPrintsTheObjectAndItsFieldsToTheDepthAsked) {
  igSmartPointer<igObject> object = igMetaObject::createInstanceRef(igTestBase::getClassMeta());
  char address[32];
  // Formatted with the same %p conversion the expected text relies on, because the look of a
  // printed pointer differs between platforms.
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(object.get()));
  ::testing::internal::CaptureStdout();
  object->dump(0, ">");
  object->dump(1, nullptr);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string line = std::string(address) + " (type igTestBase)\n";
  // Depth 0 prints the heading line alone, with the prefix in front. Depth 1 adds the braces and
  // the fields, indented by one tab, and the null prefix adds nothing.
  EXPECT_EQ(printed, ">" + line + line + "{\n\t_a = 7\n\t_logged = 3\n}\n");
}

TEST_F(MetaObjectTest, ForEachFieldStopsWhereTheCallbackSays) {
  struct Visit {
    std::vector<igMetaField*> fields;
    bool stopAtObject;
  };
  // Captures nothing and gets its state through the data pointer. The first call comes with a null
  // field and stands for the object itself; returning 1 there ends the walk before any field is
  // visited.
  auto callback = [](igObject*, igMetaField* field, void* data) {
    auto* visit = static_cast<Visit*>(data);
    visit->fields.push_back(field);
    return field == nullptr && visit->stopAtObject ? 1 : 0;
  };
  igSmartPointer<igObject> object = igMetaObject::createInstanceRef(igTestBase::getClassMeta());
  Visit stop{{}, true};
  object->forEachField(callback, &stop);
  EXPECT_EQ(stop.fields, (std::vector<igMetaField*>{nullptr}));

  Visit all{{}, false};
  igTestLog().clear();
  object->forEachField(callback, &all);
  // The number of fields at the front of the class's list that the walk passes over. The two
  // fields visited are the ones directly after them.
  const int first = igMetaObject::getObjectFieldCount();
  EXPECT_EQ(all.fields, (std::vector<igMetaField*>{nullptr, igTestBase::_Meta->getMetaField(first),
                                                   igTestBase::_Meta->getMetaField(first + 1)}));
  EXPECT_EQ(igTestLog(), (Log{"trimMemory"}));
}

TEST_F(MetaObjectTest, ResetFieldsRestoresDefaultsThenTellsTheObject) {
  igSmartPointer<igObject> object = igMetaObject::createInstanceRef(igTestBase::getClassMeta());
  auto* base = static_cast<igTestBase*>(object.get());
  base->_a = 1;
  base->_logged = 2;
  // Drops the six creation entries, so the expectation below sees what resetFields does by itself:
  // the field is reset first and the object is told afterwards, with no construct or initialise
  // step.
  igTestLog().clear();
  base->resetFields();
  EXPECT_EQ(base->_a, 7);
  EXPECT_EQ(base->_logged, 3);
  EXPECT_EQ(igTestLog(), (Log{"reset _logged", "userReset(true)"}));
}

}  // namespace
}  // namespace Gap::Core::testing
