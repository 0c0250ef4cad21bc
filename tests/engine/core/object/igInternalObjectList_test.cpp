/*
 * Exercises the two internal object lists: a plain one that stores bare pointers and a counted one
 * that holds a reference for each filled slot. The first fixture builds lists and elements inside
 * an igBeforeCoreRuns scope and judges them by reference counts and a destruction log. The second
 * makes lists while the Core runs and also reads them from hand-built records, where block and
 * count arrive separately and must agree. Elements start with one reference owned by the test, so
 * an expected count is that one plus the counted slots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRecordFieldList.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

namespace Gap::Core::testing {
namespace {

// An element that logs its destruction by name.
class igNamedElement : public igObject {
 public:
  explicit igNamedElement(const char* name) : igObject(PoolAware{}), _name(name) {}
  static igNamedElement* create(const char* name) {
    return new (igMallocObjectMemory(sizeof(igNamedElement), 0)) igNamedElement(name);
  }
  // Runs when the last reference goes, so the order of the log entries is the order in which a
  // list let its elements go.
  void userRelease() override { igTestLog().push_back(std::string("destroy ") + _name); }

  // Only the pointer is kept, so the text must outlive the element; the fixture passes string
  // literals.
  const char* _name;
};

// The internal lists are built and destroyed here as before the Core runs,
// which is how the Core's own lists come to be.
class InternalObjectListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartObjectModel();
    scope_ = std::make_unique<igBeforeCoreRuns>();
    // The log is shared between tests, and the tests compare it whole, so entries left by an
    // earlier one have to go first.
    igTestLog().clear();
    list_ = __internalObjectList::instantiateFromPool(nullptr);
    plain_ = __internalNonRefCountedObjectList::instantiateFromPool(nullptr);
    for (const char* name : {"a", "b", "c"}) elements_.push_back(igNamedElement::create(name));
  }
  void TearDown() override {
    // The lists go before the elements, so the counted list can still release what it holds. The
    // scope ends last, which has everything destroyed in the same state it was made in.
    igObject::releaseIfSet(list_);
    igObject::releaseIfSet(plain_);
    for (igObject* element : elements_) element->release();
    scope_.reset();
  }

  std::unique_ptr<igBeforeCoreRuns> scope_;
  __internalObjectList* list_ = nullptr;
  __internalNonRefCountedObjectList* plain_ = nullptr;
  // Holds one reference per element, given up in TearDown. A test that releases an element itself
  // must also take it out of here, or it would be released twice.
  std::vector<igObject*> elements_;
};

TEST_F(InternalObjectListTest, GrowsByDoublingFromFourThenBy512) {
  struct Step {
    int count;
    int capacity;
  };
  // Capacity doubles from 4 up to 512 and then rises by 512. One call may take several steps: from
  // 16, a count of 257 goes through 32, 64, 128 and 256 to 512. The step to 1024 fits both rules;
  // 1025 tells them apart, giving 1536 where doubling would give 2048.
  const Step steps[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}, {257, 512}, {512, 512}, {513, 1024}, {1025, 1536}};
  for (const Step& step : steps) {
    ASSERT_TRUE(plain_->setCount(step.count));
    EXPECT_EQ(plain_->getCapacity(), step.capacity) << "count " << step.count;
    if (step.capacity) {
      // A slot is a 4-byte pointer, so a capacity of 1536 must be a block of 6144 bytes.
      EXPECT_EQ(igGetSize(plain_->getData()), step.capacity * 4u);
    }
  }
  // No slot was ever written, so the nulls come from setCount itself.
  for (int i = 0; i < plain_->getCount(); ++i) ASSERT_EQ(plain_->get(i), nullptr) << i;
}

TEST_F(InternalObjectListTest, PlainListCountsNothing) {
  igObject* a = elements_[0];
  igObject* b = elements_[1];
  EXPECT_EQ(plain_->append(a), 0);
  EXPECT_EQ(plain_->append(b), 1);
  EXPECT_EQ(plain_->append(a), 2);
  EXPECT_EQ(a->getRefCount(), 1);
  // The list is a, b, a here. indexOf searches from the front and finds 0, while remove below
  // takes the occurrence at 2.
  EXPECT_EQ(plain_->indexOf(a), 0);
  EXPECT_EQ(plain_->indexOf(elements_[2]), -1);

  EXPECT_EQ(plain_->remove(a), 2) << "the later occurrence";
  EXPECT_EQ(plain_->getCount(), 2);
  // Two elements are left, so index 2 is just past the end and is refused with -1. Removing index
  // 0 then moves b down into its place.
  EXPECT_EQ(plain_->removeAt(2), -1);
  EXPECT_EQ(plain_->removeAt(0), 0);
  EXPECT_EQ(plain_->get(0), b);
  EXPECT_EQ(plain_->remove(a), -1);
  EXPECT_EQ(a->getRefCount(), 1);
}

TEST_F(InternalObjectListTest, CountedListHoldsOneReferencePerSlot) {
  igObject* a = elements_[0];
  igObject* b = elements_[1];
  EXPECT_EQ(list_->appendRetained(a), 0);
  EXPECT_EQ(list_->appendRetained(a), 1);
  EXPECT_EQ(list_->appendRetained(nullptr), 2);
  // One reference from the test and one for each of the two slots. The null takes up a slot but
  // has nothing to count.
  EXPECT_EQ(a->getRefCount(), 3);

  list_->set(0, b);
  EXPECT_EQ(a->getRefCount(), 2);
  EXPECT_EQ(b->getRefCount(), 2);
  list_->set(0, b);
  EXPECT_EQ(b->getRefCount(), 2) << "setting the element already held keeps it";
  // Drops slot 1, which holds a, and slot 2, which holds null, so a falls from 2 back to the
  // test's own reference.
  list_->setCount(1);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(list_->getCount(), 1);
}

TEST_F(InternalObjectListTest, ShrinkingReleasesFromTheHighestIndexDown) {
  for (igObject* element : elements_) list_->appendRetained(element);
  // Leaves the list with the last reference to each element, so that shrinking destroys them and
  // the log shows the order.
  for (igObject* element : elements_) element->release();
  elements_.clear();
  list_->setCount(0);
  EXPECT_EQ(igTestLog(), (std::vector<std::string>{"destroy c", "destroy b", "destroy a"}));
}

TEST_F(InternalObjectListTest, ReleasingTheListReleasesItsElements) {
  for (igObject* element : elements_) list_->appendRetained(element);
  list_->release();
  // TearDown releases list_ if it is set, so the pointer has to be cleared after a release here.
  list_ = nullptr;
  for (igObject* element : elements_) EXPECT_EQ(element->getRefCount(), 1);
}

TEST_F(InternalObjectListTest, GrowingTheCountNeverShowsARemovedPointer) {
  igObject* a = elements_[0];
  list_->appendRetained(a);
  list_->appendRetained(elements_[1]);
  // Removing without counting leaves the old last slot as it was.
  plain_->append(a);
  plain_->append(elements_[1]);
  // Moves b to slot 0 while slot 1 still holds b as well. Raising the count to 2 exposes slot 1
  // again, so setCount must null it.
  plain_->removeAt(0);
  ASSERT_TRUE(plain_->setCount(2));
  EXPECT_EQ(plain_->get(1), nullptr);

  list_->removeAt(0);
  elements_[0]->release();  // the list's reference on `a`, now held by no slot
  elements_.erase(elements_.begin());
  ASSERT_TRUE(list_->setCount(2));
  EXPECT_EQ(list_->get(1), nullptr);
  // b has two references, the test's and that of slot 0. Had slot 1 kept its old pointer, this
  // would release b twice and log its destruction.
  list_->setCount(0);
  EXPECT_EQ(igTestLog(), (std::vector<std::string>{})) << "b is still held by the test";
}

TEST_F(InternalObjectListTest, CopiesHaveTheirOwnBlockAndCountTheirElements) {
  for (igObject* element : elements_) list_->appendRetained(element);
  auto* copy = static_cast<__internalObjectList*>(list_->createCopy(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getMeta(), __internalObjectList::_Meta);
  EXPECT_EQ(copy->getCount(), 3);
  EXPECT_NE(copy->getData(), list_->getData());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copy->get(i), elements_[i]);
    // One reference each from the test, the original list and the copy.
    EXPECT_EQ(elements_[i]->getRefCount(), 3);
  }
  copy->release();
  for (igObject* element : elements_) EXPECT_EQ(element->getRefCount(), 2);

  // Copying an empty list allocates no block.
  auto* plainCopy = static_cast<__internalNonRefCountedObjectList*>(plain_->createCopy(0));
  EXPECT_EQ(plainCopy->getCount(), 0);
  EXPECT_EQ(plainCopy->getData(), nullptr);
  plainCopy->release();
}

TEST_F(InternalObjectListTest, TrimmingNullsTheSpareSlots) {
  plain_->append(elements_[0]);
  plain_->append(elements_[1]);
  plain_->removeAt(0);
  ASSERT_EQ(plain_->getData()[1], elements_[1]) << "removal leaves the freed slot";
  plain_->trimMemory();
  // The capacity is read after the trim, so the check holds whether or not the block shrank.
  for (int i = 1; i < plain_->getCapacity(); ++i) EXPECT_EQ(plain_->getData()[i], nullptr) << i;
  EXPECT_EQ(plain_->get(0), elements_[1]);
}

TEST_F(InternalObjectListTest, FindsElementsByAStringMember) {
  igTestIntField* key = igTestIntField::instantiateFromPool(nullptr);
  // The key describes igMetaField's own _fieldName by its offset, and the search reads the string
  // at that offset in each element. The elements here are therefore meta fields themselves.
  key->setup("_fieldName", nullptr, igOffsetOf(&igMetaField::_fieldName), nullptr);
  igTestIntField* x = igTestIntField::instantiateFromPool(nullptr);
  igTestIntField* y = igTestIntField::instantiateFromPool(nullptr);
  igTestIntField* unnamed = igTestIntField::instantiateFromPool(nullptr);
  x->setFieldNameText("_x");
  y->setFieldNameText("_y");
  // The unnamed field comes first, so each search has to get past an element without a name.
  for (igObject* field : {static_cast<igObject*>(unnamed), static_cast<igObject*>(x), static_cast<igObject*>(y)})
    plain_->append(field);
  EXPECT_EQ(plain_->findByStringField(key, "_y"), y);
  EXPECT_EQ(plain_->findByStringField(key, "_x"), x);
  EXPECT_EQ(plain_->findByStringField(key, "_z"), nullptr);
  EXPECT_EQ(plain_->findByStringField(nullptr, "_x"), nullptr);
  for (igObject* field : {static_cast<igObject*>(key), static_cast<igObject*>(x), static_cast<igObject*>(y),
                          static_cast<igObject*>(unnamed)})
    field->release();
}


// --- With the Core running: through the meta objects and their fields ---------------------------

class InternalObjectListFieldsTest : public ObjectListTestBase {
 protected:
  // Reads a list from a record of its two fields: the block (directory
  // entry) and the count.
  template <class List>
  List* read(void* block, int count) {
    igTestDirectory directory;
    // An index of -1 in the record stands for no block.
    const int index = block ? directory.add(igDirEntry::kMemoryRef, block) : -1;
    // Four 32-bit words make 16 bytes, the size readRecord must report as consumed. The last two
    // are the block's directory index and the count, which nothing forces to agree.
    const int32_t record[] = {0, 16, index, count};
    static const int16_t numbers[] = {0, 1};
    const igRecordFieldList fields[] = {{numbers, 2}};
    auto* list = static_cast<List*>(igMetaObject::createInstanceForRead(List::_Meta, pool_->get()));
    made_.push_back(list);
    EXPECT_EQ(list->readRecord(record, sizeof record, directory.get(), fields, 1, false), 16);
    list->initializeReadInstance(nullptr);
    return list;
  }
  // A block of `slots` pointers holding the elements, each counted by the
  // block as a file's directory hands it over when `counted`.
  void* block(std::initializer_list<igObject*> elements, int slots, bool counted) {
    // There must be at least as many slots as elements. Zeroing the block first leaves the spare
    // slots null, which the reader's checks rely on.
    auto* memory = static_cast<igObject**>(pool_->get()->malloc(static_cast<unsigned int>(slots) * 4));
    std::memset(memory, 0, static_cast<std::size_t>(slots) * 4);
    int i = 0;
    for (igObject* element : elements) {
      if (counted) igObject::addRefIfSet(element);
      memory[i++] = element;
    }
    return memory;
  }
};

TEST_F(InternalObjectListFieldsTest, TheBlockAndTheCountAreReflectedFields) {
  struct Case {
    igMetaObject* meta;
    bool refCounted;
  };
  // Both classes are held to the same offsets; the flag that has the block's elements counted is
  // the only expected difference.
  const Case cases[] = {{__internalNonRefCountedObjectList::_Meta, false}, {__internalObjectList::_Meta, true}};
  for (const Case& c : cases) {
    auto* data = dynamic_cast<igMemoryRefMetaField*>(c.meta->getMetaFieldByName("_data"));
    ASSERT_NE(data, nullptr) << c.meta->getName();
    EXPECT_EQ(data->_offset, igOffsetOf(&__internalNonRefCountedObjectList::_data));
    EXPECT_EQ(data->_memType, igObjectRefMetaField::getClassTypeInstance());
    EXPECT_TRUE(data->_destruct && data->_releaseOnCopy && data->_releaseOnReset);
    EXPECT_EQ(data->_refCounted, c.refCounted) << c.meta->getName();
    igMetaField* count = c.meta->getMetaFieldByName("_count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->_offset, igOffsetOf(&__internalNonRefCountedObjectList::_count));
  }
}

TEST_F(InternalObjectListFieldsTest, ListsMadeWhileTheCoreRunsCountAndFreeThroughTheirFields) {
  igRefTestTarget* a = target(1);
  igRefTestTarget* b = target(2);
  auto* counted = __internalObjectList::instantiateFromPool(pool_->get());
  auto* plain = __internalNonRefCountedObjectList::instantiateFromPool(pool_->get());
  ASSERT_NE(counted, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(counted->getCount(), 0);
  EXPECT_EQ(counted->getData(), nullptr);
  EXPECT_EQ(counted->getMemoryPool(), pool_->get());
  // a lands in slots 0, 2 and 4 and b in 1 and 3, so a has 1 + 3 = 4 references; the plain list's
  // five add none.
  for (int i = 0; i < 5; ++i) {
    counted->appendRetained(i % 2 ? b : a);
    plain->append(a);
  }
  EXPECT_TRUE(pool_.get()->owns(counted->getData()));
  EXPECT_EQ(a->getRefCount(), 4);
  // The list is now b, a, b, a, and the release below gives up the reference of the removed slot.
  // Were the stale fifth slot released too, a would end at 0 instead of 1.
  counted->removeAt(0);  // uncounted removal: the stale last slot is not an element
  a->release();
  const int frees = pool_->get()->freeCalls;
  counted->release();
  plain->release();
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(b->getRefCount(), 1);
  EXPECT_EQ(pool_->get()->freeCalls, frees + 4) << "both lists and both blocks are freed";
}

TEST_F(InternalObjectListFieldsTest, ARecordsCountMustFitItsBlock) {
  struct Case {
    int count;
    int slots;
    bool sound;
  };
  // A count is sound from 0 up to the number of slots, both included. Without a block even a count
  // of 1 is too many.
  const Case cases[] = {{2, 4, true}, {0, 4, true}, {4, 4, true}, {5, 4, false}, {-1, 4, false}, {1, 0, false}};
  for (const Case& c : cases) {
    igRefTestTarget* a = target(1);
    igRefTestTarget* b = target(2);
    igCapturedReports reports;
    auto* counted = read<__internalObjectList>(c.slots ? block({a, b, a}, c.slots, true) : nullptr, c.count);
    auto* plain = read<__internalNonRefCountedObjectList>(c.slots ? block({a, b, a}, c.slots, false) : nullptr, c.count);
    // An unsound record is reported once by each of the two lists, and each is then left empty.
    EXPECT_EQ(reports.errorCount(), c.sound ? 0 : 2) << c.count << " of " << c.slots;
    const int kept = c.sound ? c.count : 0;
    EXPECT_EQ(counted->getCount(), kept);
    EXPECT_EQ(plain->getCount(), kept);
    for (int i = kept; i < counted->getCapacity(); ++i) EXPECT_EQ(counted->getData()[i], nullptr) << i;
    for (int i = kept; i < plain->getCapacity(); ++i) EXPECT_EQ(plain->getData()[i], nullptr) << i;
    // Only the kept elements still hold a count from the counted list.
    int expectedA = 1;
    int expectedB = 1;
    // The block holds a, b, a, so slot 1 adds to b and the others to a; a fourth slot is null and
    // adds nothing. A count of 2 gives a and b 2 each, which means the a in slot 2 was released
    // when it was cut off.
    for (int i = 0; i < kept && i < 3; ++i) (i == 1 ? expectedB : expectedA) += 1;
    EXPECT_EQ(a->getRefCount(), expectedA) << c.count << " of " << c.slots;
    EXPECT_EQ(b->getRefCount(), expectedB) << c.count << " of " << c.slots;
  }
}

}  // namespace
}  // namespace Gap::Core::testing
