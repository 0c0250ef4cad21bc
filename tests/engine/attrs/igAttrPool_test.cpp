/*
 * Checks the attribute pool, which answers attributes of equal class, value and unit with one
 * shared copy. The pool keeps two parallel lists, one of classes and one of attribute lists,
 * sorted by meta object address, along with a list of classes that are never shared. The tests
 * follow reference counts closely, since each answer carries a reference that the caller must
 * release. Some use the process-wide instance and expect it to have no class lists at the start;
 * others create a pool of their own. The last test goes through the default managers, which draw
 * on the same pool.
 */
#include "engine/attrs/igAttrPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {

// Attribute classes of the pool tests only: one value field each.
class PoolAttrA : public igVisualAttribute {
  IG_DECLARE_META(PoolAttrA)

 public:
  void apply(Gfx::igVisualContext*) override {}
  void capture(Gfx::igVisualContext*) override {}
  // Takes part in the pool's comparison: attributes that differ only here are pooled separately.
  int _value;
};
// A new instance starts with 5, the number that the defaults test reads back.
IG_FIELDS(PoolAttrA) = {
    IG_FIELD(Core::igIntMetaField, _value).value(5),
};
IG_DEFINE_META(PoolAttrA, igVisualAttribute, .fields = &PoolAttrA::_fields, .libraryGuard = &igAttrsLibraryGuard)

class PoolAttrB : public PoolAttrA {
  // Adds no fields; what matters is the separate meta object, under which the pool keeps a
  // separate list.
  IG_DECLARE_META(PoolAttrB)
};
IG_DEFINE_META(PoolAttrB, PoolAttrA, .libraryGuard = &igAttrsLibraryGuard)

class PoolAttrC : public PoolAttrA {
  IG_DECLARE_META(PoolAttrC)
};
IG_DEFINE_META(PoolAttrC, PoolAttrA, .libraryGuard = &igAttrsLibraryGuard)

namespace {

using namespace Core;

// The core has to be started before the shared instance is requested.
igAttrPool* startPool() {
  startAttrsCore();
  return igAttrPool::getInstance();
}

// The meta object must be that of PoolAttrA or a subclass, because the result is cast without a
// check. The caller owns the returned reference.
PoolAttrA* makeAttr(igMetaObject* meta, int value, short unit = 0) {
  auto* attr = static_cast<PoolAttrA*>(igMetaObject::createInstance(meta));
  attr->_value = value;
  attr->setUnitID(unit);
  return attr;
}

// The pooled attributes of a class, null when the class has no list.
igAttrList* classList(igAttrPool* pool, igMetaObject* meta) {
  // The lists run in step: the attributes of the class at index k are at index k of
  // _attributeList.
  for (int k = 0; k < pool->_metaList->getCount(); ++k)
    if (pool->_metaList->get(k) == meta) return static_cast<igAttrList*>(pool->_attributeList->get(k));
  return nullptr;
}

TEST(igAttrPoolTest, EqualValuesShareOnePooledCopy) {
  igAttrPool* pool = startPool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(igAttrPool::getInstance(), pool) << "one pool per process";
  EXPECT_EQ(pool->findOrInsert(nullptr), nullptr);
  EXPECT_EQ(pool->_metaList->getCount(), 0) << "a null attribute changes nothing";

  PoolAttrA* first = makeAttr(PoolAttrA::getClassMeta(), 9);
  // A separate object with the same value and unit, so a match can only come from comparing
  // contents, not addresses.
  PoolAttrA* second = makeAttr(PoolAttrA::getClassMeta(), 9);
  igAttr* pooledFirst = pool->findOrInsert(first);
  ASSERT_NE(pooledFirst, nullptr);
  EXPECT_NE(pooledFirst, first) << "the caller receives a copy, not its own object";
  EXPECT_EQ(pooledFirst->getMeta(), PoolAttrA::getClassMeta());
  EXPECT_EQ(static_cast<PoolAttrA*>(pooledFirst)->_value, 9);
  // The copy is allocated in the pool's own memory pool, independent of where the caller's
  // attribute lives.
  EXPECT_EQ(pooledFirst->getMemoryPool(), pool->getMemoryPool());
  EXPECT_EQ(first->getRefCount(), 1) << "the given attribute is left as it was";
  igAttr* pooledSecond = pool->findOrInsert(second);
  EXPECT_EQ(pooledSecond, pooledFirst);
  EXPECT_EQ(pooledFirst->getRefCount(), 3) << "the list's reference and one per caller";

  ASSERT_EQ(pool->_metaList->getCount(), 1);
  ASSERT_EQ(pool->_attributeList->getCount(), 1);
  igAttrList* list = classList(pool, PoolAttrA::getClassMeta());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getCount(), 1);
  EXPECT_EQ(list->get(0), pooledFirst);

  // Another value, or another unit, is a value of its own.
  PoolAttrA* otherValue = makeAttr(PoolAttrA::getClassMeta(), 10);
  // Has the same value as the first attribute but unit 2 instead of 0, which is enough to keep it
  // from being shared.
  PoolAttrA* otherUnit = makeAttr(PoolAttrA::getClassMeta(), 9, 2);
  igAttr* pooledValue = pool->findOrInsert(otherValue);
  igAttr* pooledUnit = pool->findOrInsert(otherUnit);
  EXPECT_NE(pooledValue, pooledFirst);
  EXPECT_NE(pooledUnit, pooledFirst);
  EXPECT_NE(pooledUnit, pooledValue);
  // The entries are now value 9 on unit 0, value 10 on unit 0 and value 9 on unit 2, all under a
  // single class.
  EXPECT_EQ(list->getCount(), 3);
  EXPECT_EQ(pool->_metaList->getCount(), 1);

  // pooledFirst and pooledSecond are the same object, released twice because each findOrInsert
  // call added a reference for its caller.
  for (igObject* object :
       {static_cast<igObject*>(first), static_cast<igObject*>(second), static_cast<igObject*>(otherValue),
        static_cast<igObject*>(otherUnit), static_cast<igObject*>(pooledFirst), static_cast<igObject*>(pooledSecond),
        static_cast<igObject*>(pooledValue), static_cast<igObject*>(pooledUnit)})
    object->release();
}

TEST(igAttrPoolTest, NonSharableClassesComeBackThemselves) {
  igAttrPool* pool = startPool();
  // Marking a class again, or passing null, is accepted.
  pool->addNonSharableClass(PoolAttrB::getClassMeta());
  pool->addNonSharableClass(PoolAttrB::getClassMeta());
  pool->addNonSharableClass(nullptr);
  EXPECT_GE(pool->_nonSharableMetaList->indexOf(PoolAttrB::getClassMeta()), 0);
  const int nonSharable = pool->_nonSharableMetaList->getCount();

  PoolAttrA* attr = makeAttr(PoolAttrB::getClassMeta(), 3);
  // The second round shows that the answer does not change once the class has been seen. Releasing
  // it brings the count back to 1, so both rounds expect 2.
  for (int call = 0; call < 2; ++call) {
    igAttr* answered = pool->findOrInsert(attr);
    EXPECT_EQ(answered, attr) << call;
    EXPECT_EQ(attr->getRefCount(), 2) << "a reference added for the caller";
    answered->release();
  }
  EXPECT_EQ(classList(pool, PoolAttrB::getClassMeta()), nullptr) << "no list for a class never shared";
  EXPECT_EQ(pool->_metaList->getCount(), 0);
  EXPECT_EQ(pool->_nonSharableMetaList->getCount(), nonSharable) << "a class is marked once";
  attr->release();
}

TEST(igAttrPoolTest, ANewPoolNeverSharesTexturesLightsOrWhatBindsThem) {
  startAttrsCore();
  // A pool created here contains only what its construction put there, unaffected by classes
  // marked on the shared instance.
  igAttrPool* pool = igAttrPool::instantiateFromPool(nullptr);
  igMetaObjectList* neverShared = pool->_nonSharableMetaList;
  for (const char* name : {"igTextureAttr", "igTextureBindAttr", "igLightAttr", "igLightStateAttr"})
    EXPECT_GE(neverShared->indexOf(igMetaObject::findMetaObject(name)), 0) << name;
  // The binding's subclasses are shared by value.
  EXPECT_LT(neverShared->indexOf(igMetaObject::findMetaObject("igSubTextureBindAttr")), 0);
  // Strictly ascending addresses prove both the sort order and the absence of duplicates.
  for (int i = 1; i < neverShared->getCount(); ++i)
    EXPECT_LT(reinterpret_cast<uintptr_t>(neverShared->get(i - 1)), reinterpret_cast<uintptr_t>(neverShared->get(i)));
  EXPECT_EQ(pool->_metaList->getCount(), 0);
  pool->release();
}

TEST(igAttrPoolTest, ClassListsStaySortedByMetaObjectInStep) {
  startPool();
  const std::array<igMetaObject*, 3> classes = {PoolAttrA::getClassMeta(), PoolAttrB::getClassMeta(),
                                                PoolAttrC::getClassMeta()};
  // next_permutation stops after the last ordering, so starting from the sorted one is what makes
  // the loop visit all 6.
  std::array<int, 3> order = {0, 1, 2};
  do {
    SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
    igAttrPool* pool = igAttrPool::instantiateFromPool(nullptr);  // empty, of its own
    ASSERT_NE(pool, nullptr);
    // Entries are ordered by meta object address, which the test cannot predict. Trying every
    // insertion order covers inserting at the front, in the middle and at the end.
    for (int i : order) {
      PoolAttrA* attr = makeAttr(classes[i], i);
      igAttr* pooled = pool->findOrInsert(attr);
      ASSERT_NE(pooled, nullptr);
      attr->release();
      // Only the caller's reference goes; the list's own keeps the pooled copy alive for the
      // checks below.
      pooled->release();
    }
    ASSERT_EQ(pool->_metaList->getCount(), 3);
    ASSERT_EQ(pool->_attributeList->getCount(), 3);
    for (int k = 0; k < 3; ++k) {
      igObject* meta = pool->_metaList->get(k);
      auto* list = static_cast<igAttrList*>(pool->_attributeList->get(k));
      ASSERT_EQ(list->getCount(), 1) << k;
      // An insertion that shifted only one of the two lists would pair a class with another
      // class's attributes and fail here.
      EXPECT_EQ(list->get(0)->getMeta(), meta) << k;
      if (k > 0) {
        EXPECT_LT(reinterpret_cast<uintptr_t>(pool->_metaList->get(k - 1)), reinterpret_cast<uintptr_t>(meta));
      }
    }
    pool->release();
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(igAttrPoolTest, DefaultsComeFromThePool) {
  igAttrPool* pool = startPool();
  igGenericAttrDefaultManager* generic = igGenericAttrDefaultManager::instantiateFromPool(nullptr);
  ASSERT_NE(generic, nullptr);
  // The manager creates a temporary default and answers the pooled equivalent, so a second request
  // finds the same object.
  igAttr* first = generic->getDefault(PoolAttrA::getClassMeta(), 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<PoolAttrA*>(first)->_value, 5) << "the class default";
  igAttr* second = generic->getDefault(PoolAttrA::getClassMeta(), 0);
  EXPECT_EQ(second, first) << "one shared default";
  igAttrList* list = classList(pool, PoolAttrA::getClassMeta());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getCount(), 1);
  // One reference belongs to the class list and one to each of the two answers.
  EXPECT_EQ(first->getRefCount(), 3) << "the temporary default is released";

  // A class never shared gives its new default itself.
  pool->addNonSharableClass(PoolAttrC::getClassMeta());
  igAttr* own = generic->getDefault(PoolAttrC::getClassMeta(), 0);
  ASSERT_NE(own, nullptr);
  // Neither the pool nor the manager keeps a reference, so releasing the answer below destroys it.
  EXPECT_EQ(own->getRefCount(), 1);
  own->release();

  // No default, or a default that is no attribute, answers null and leaves
  // the pool as it was.
  igVisualContextAttrDefaultManager* contextless = igVisualContextAttrDefaultManager::instantiateFromPool(nullptr);
  ASSERT_NE(contextless, nullptr);
  EXPECT_EQ(contextless->getDefault(PoolAttrB::getClassMeta(), 0), nullptr);
  EXPECT_EQ(generic->getDefault(nullptr, 0), nullptr);
  // This class can be instantiated, but the result is not an attribute.
  EXPECT_EQ(generic->getDefault(igGenericAttrDefaultManager::getClassMeta(), 0), nullptr);
  // Only PoolAttrA has a list: PoolAttrC is never shared, and the requests answered with null
  // added nothing.
  EXPECT_EQ(pool->_metaList->getCount(), 1);

  // Both variables name one object, and each getDefault call handed out its own reference.
  first->release();
  second->release();
  contextless->release();
  generic->release();
}

}  // namespace
}  // namespace Gap::Attrs::testing
