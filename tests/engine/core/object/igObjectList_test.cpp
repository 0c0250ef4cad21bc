/*
 * Checks the object list's reference counting, removal, searching, sorting, reset and trimming,
 * then the lists that do not count, the typed lists and lists read from a record. Nearly every
 * test builds a list of small integer targets, runs one operation and compares both the remaining
 * values and the targets' reference counts. The counts rest on one convention: the fixture keeps a
 * creation reference to what it makes, and a counting list adds one per slot. After an operation
 * that shrinks a list, the unused rest of its block is often checked for leftover pointers. The
 * record tests build a block by hand, read it through the object model and expect either a sound
 * list or an empty one with a reported error.
 */
#include "engine/core/object/igObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igBitMaskList.h"
#include "engine/core/object/igBoolListList.h"
#include "engine/core/object/igFloatListList.h"
#include "engine/core/object/igIntListList.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igMetaObjectListList.h"
#include "engine/core/object/igNamedObject.h"
#include "engine/core/object/igNonRefCountedObjectList.h"
#include "engine/core/object/igObjectListList.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igPointerListList.h"
#include "engine/core/object/igRecordFieldList.h"
#include "engine/core/object/igShortListList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igStringRefListList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/object/igUnsignedCharListList.h"
#include "engine/core/object/igUnsignedIntListList.h"
#include "engine/core/object/igUnsignedShortListList.h"
#include "tests/engine/core/memory/igTestMemoryPool.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {
namespace {

// A target made here starts at count 1, held by `made_`, so one that sits in a single slot has
// count 2 and falls back to 1 once the list lets go of it. That spare reference also keeps a
// dropped target alive long enough for its count to be read.
class ObjectListTest : public ObjectListTestBase {
 protected:
  // A list holding targets with these values (one reference each from the
  // list; the test holds the creation references).
  igObjectList* listOf(std::initializer_list<int> contents) {
    // Both the list and its targets go into `made_`, so a test must not release the result itself.
    auto* list = make<igObjectList>();
    for (int value : contents) list->append(target(value));
    return list;
  }
  // Slots of the block from the count to its end (pool-reported size).
  static bool spareSlotsAreNull(igObjectList* list) {
    // Reads the raw block, because the slots past the count are not elements of the list.
    const auto* slots = static_cast<igObject* const*>(list->getData());
    // The size comes from the pool in bytes and a slot is a 4-byte pointer, so a block of 16 bytes
    // has 4 slots. A list without a block has none, and the check passes without reading anything.
    const int total = slots ? static_cast<int>(igGetSize(list->getData()) / 4) : 0;
    for (int i = list->getCount(); i < total; ++i)
      if (slots[i]) return false;
    return true;
  }
};

// --- Counting --------------------------------------------------------------------------------

TEST_F(ObjectListTest, EachSlotHoldsOneReference) {
  // One creation reference plus three slots makes 4. The appended null takes a slot of its own but
  // has nothing to count.
  igRefTestTarget* a = target(1);
  auto* list = make<igObjectList>();
  for (int i = 0; i < 3; ++i) list->append(a);
  list->append(nullptr);
  EXPECT_EQ(list->getCount(), 4);
  EXPECT_EQ(a->getRefCount(), 4);

  // The result is the number of slots removed. The null element survives and moves down to index
  // 0.
  EXPECT_EQ(list->removeAll(a), 3);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(list->getCount(), 1);
  EXPECT_EQ(list->get(0), nullptr);
  EXPECT_TRUE(spareSlotsAreNull(list));
}

TEST_F(ObjectListTest, DestroyingTheListReleasesItsElements) {
  // Made with `keep` false, because the test itself releases the list; an entry in `made_` would
  // release it a second time.
  auto* list = make<igObjectList>(false);
  igRefTestTarget* kept = target(1);
  list->append(kept);
  list->append(igNewTarget(pool_->get(), 2));  // only the list holds it
  // Appending raised the second target to 2, and this gives up the creation reference. The list
  // now holds the last one.
  list->get(1)->release();
  // Taken after both targets exist, so the difference of one after the release is the second
  // target alone. The first lives on through its creation reference.
  const int live = igLiveTargets();
  list->release();
  EXPECT_EQ(igLiveTargets(), live - 1);
  EXPECT_EQ(kept->getRefCount(), 1);
}

TEST_F(ObjectListTest, FillCountsTheNewObjectPerSlotAndDropsTheOld) {
  igObjectList* list = listOf({1, 2, 3, 4, 5});
  std::vector<igObject*> old;
  // Plain pointers without a reference of their own; they stay valid through the creation
  // references.
  for (int i = 0; i < 5; ++i) old.push_back(list->get(i));
  igRefTestTarget* x = target(9);

  list->fill(x);
  // One creation reference plus five slots. Each old element loses its slot and goes from 2 to 1.
  EXPECT_EQ(x->getRefCount(), 6);
  for (igObject* element : old) EXPECT_EQ(element->getRefCount(), 1);
  EXPECT_EQ(values(list), (std::vector<int>{9, 9, 9, 9, 9}));

  list->fill(x);  // the same object again: nothing may be lost
  EXPECT_EQ(x->getRefCount(), 6);

  // Filling with null gives up the references but not the slots, so the count stays 5.
  list->fill(nullptr);
  EXPECT_EQ(list->getCount(), 5);
  EXPECT_EQ(values(list), (std::vector<int>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(x->getRefCount(), 1);
}

TEST_F(ObjectListTest, SetCountReleasesTheDroppedElementsAndGrowsWithNulls) {
  igObjectList* list = listOf({0, 1, 2, 3, 4});
  std::vector<igObject*> elements;
  for (int i = 0; i < 5; ++i) elements.push_back(list->get(i));

  list->setCount(2);
  EXPECT_EQ(list->getCount(), 2);
  // Elements 0 and 1 keep their slot and stay at 2; elements 2 to 4 were released once and are at
  // 1.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(elements[i]->getRefCount(), i < 2 ? 2 : 1) << i;
  EXPECT_TRUE(spareSlotsAreNull(list));

  // Growing again must not bring the dropped pointers back: their references are gone, so a stale
  // slot would later be released once too often.
  list->setCount(5);
  EXPECT_EQ(values(list), (std::vector<int>{0, 1, -1, -1, -1}));
  list->setCount(-1);
  EXPECT_EQ(list->getCount(), 5) << "a negative count is ignored";
}

TEST_F(ObjectListTest, SetRetainsTheNewAndReleasesTheOldWithinTheElementsOnly) {
  igObjectList* list = listOf({1, 2});
  igObject* old = list->get(1);
  igRefTestTarget* x = target(7);

  list->set(1, x);
  EXPECT_EQ(x->getRefCount(), 2);
  EXPECT_EQ(old->getRefCount(), 1);
  // The same pointer is both old and new here, so the retain and the release have to cancel out
  // and leave 2.
  list->set(1, x);
  EXPECT_EQ(x->getRefCount(), 2) << "storing the element already there";

  // Index 2 equals the count and is already outside. An index that is refused must not retain the
  // object either, or its count would climb above 2 with no slot to give the reference back.
  for (int index : {-1, 2, 100}) list->set(index, x);
  EXPECT_EQ(x->getRefCount(), 2);
  EXPECT_EQ(values(list), (std::vector<int>{1, 7}));
}

TEST_F(ObjectListTest, AppendUniqueFindsBeforeAppending) {
  igObjectList* list = listOf({1, 2});
  igObject* second = list->get(1);
  // The result is the index of the element, whether it was found or just added. A hit at index 1
  // leaves both the count of the list and that of the object alone.
  EXPECT_EQ(list->appendUnique(second), 1);
  EXPECT_EQ(second->getRefCount(), 2);
  EXPECT_EQ(list->getCount(), 2);

  igRefTestTarget* x = target(3);
  EXPECT_EQ(list->appendUnique(x), 2);
  EXPECT_EQ(x->getRefCount(), 2);
}

TEST_F(ObjectListTest, ReleaseAllKeepsTheCountAndClearEmpties) {
  igObjectList* list = listOf({1, 2, 3});
  igObject* first = list->get(0);
  // Each slot gives up its reference and becomes null, yet the list still has three elements.
  list->releaseAll();
  EXPECT_EQ(list->getCount(), 3);
  EXPECT_EQ(values(list), (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(first->getRefCount(), 1);

  // Removes the three null slots first, so that the append below puts `first` at index 0 and
  // raises it from 1 to 2 before the clear takes it back to 1.
  list->setCount(0);
  list->append(first);
  list->clear();
  EXPECT_EQ(list->getCount(), 0);
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_TRUE(spareSlotsAreNull(list));
}

// --- Removing --------------------------------------------------------------------------------

TEST_F(ObjectListTest, RemoveFindsFromTheStartIndex) {
  igObjectList* list = listOf({1, 2, 3});
  igObject* first = list->get(0);
  igRefTestTarget* absent = target(9);

  // A result of 1 means nothing was removed, and 0 means success.
  EXPECT_EQ(list->remove(absent), 1);
  // The search starts at index 1 and `first` sits at 0, so the list and the reference stay as they
  // were.
  EXPECT_EQ(list->remove(first, 1), 1) << "the occurrence before the start is not seen";
  EXPECT_EQ(list->getCount(), 3);
  EXPECT_EQ(first->getRefCount(), 2);

  EXPECT_EQ(list->remove(first), 0);
  EXPECT_EQ(values(list), (std::vector<int>{2, 3}));
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_TRUE(spareSlotsAreNull(list));
  // Unlike `remove`, this returns how many elements went, so 0 means that none matched.
  EXPECT_EQ(list->removeAll(absent), 0);
}

TEST_F(ObjectListTest, RemoveAllSearchesOnFromEachRemoval) {
  auto* list = make<igObjectList>();
  // The list becomes a b a a b a. From index 1 on, the first hit is at 2; the next a then slides
  // into that same index, so a search that stepped past it would miss one. Three removals leave a
  // b b.
  igRefTestTarget* a = target(1);
  igRefTestTarget* b = target(2);
  for (igObject* element : {static_cast<igObject*>(a), static_cast<igObject*>(b), static_cast<igObject*>(a),
                            static_cast<igObject*>(a), static_cast<igObject*>(b), static_cast<igObject*>(a)})
    list->append(element);
  EXPECT_EQ(list->removeAll(a, 1), 3);
  EXPECT_EQ(values(list), (std::vector<int>{1, 2, 2}));
  // Four slots and the creation reference made 5, and three removals leave 2.
  EXPECT_EQ(a->getRefCount(), 2);
}

TEST_F(ObjectListTest, RemoveLastAndRemoveRangeReleaseWhatTheyDrop) {
  igObjectList* list = listOf({0, 1, 2, 3, 4, 5});
  std::vector<igObject*> elements;
  for (int i = 0; i < 6; ++i) elements.push_back(list->get(i));

  // Takes element 5 away and leaves 0 1 2 3 4.
  list->removeLast();
  EXPECT_EQ(elements[5]->getRefCount(), 1);
  // The arguments are a start and a number of elements, so indices 1 and 2 go and 3 and 4 move
  // down. Moving a pointer changes no count, which is why element 3 must still be at 2.
  list->removeRange(1, 2);
  EXPECT_EQ(values(list), (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(elements[1]->getRefCount(), 1);
  EXPECT_EQ(elements[2]->getRefCount(), 1);
  EXPECT_EQ(elements[3]->getRefCount(), 2);
  EXPECT_TRUE(spareSlotsAreNull(list));

  list->removeRange(2, 5);  // past the end: nothing happens
  EXPECT_EQ(list->getCount(), 3);

  // A list that never grew has no block, so each of these calls has to return without reading or
  // writing a slot.
  auto* empty = make<igObjectList>();
  empty->removeLast();
  empty->removeRange(0, 0);  // no storage: nothing to touch
  empty->clearRange(0, 0);
  EXPECT_EQ(empty->getCount(), 0);
}

TEST_F(ObjectListTest, SortedInsertionRetainsThenInserts) {
  igObjectList* list = listOf({10, 30});
  igRefTestTarget* x = target(20);
  igObject* inserted = x;
  // 20 belongs between 10 and 30, so the index is 1.
  const int index = list->findSortedIndexByIntField(valueField(), 20);
  // The insertion copies pointers and counts nothing, so the reference for the new slot has to be
  // taken first. Without it the list would later release a reference that it never took.
  list->retainRange(0, 1, &inserted);
  ASSERT_EQ(list->insertAt(index, 1, &inserted), 0);
  EXPECT_EQ(values(list), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(x->getRefCount(), 2);
}

TEST_F(ObjectListTest, ReleaseRangeAndClearRangeTogetherDropElements) {
  igObjectList* list = listOf({1, 2, 3});
  igObject* second = list->get(1);
  // This gives up the reference but does not touch the slot, so the list now holds a pointer it no
  // longer counts. The range has to be cleared before the list releases its elements again, or the
  // same reference would go twice.
  list->releaseRange(1, 1);
  EXPECT_EQ(second->getRefCount(), 1);
  EXPECT_EQ(list->get(1), second) << "the slot keeps its pointer";
  // The counterpart: writes nulls without releasing anything.
  list->clearRange(1, 1);
  EXPECT_EQ(values(list), (std::vector<int>{1, -1, 3}));
}

// --- Appending a list ----------------------------------------------------------------------

TEST_F(ObjectListTest, AppendListRetainsEveryCopiedElement) {
  igObjectList* list = listOf({1, 2});
  igObjectList* other = listOf({3, 4, 5});
  // Puts a null in the middle, to show that it is copied as an element and neither skipped nor
  // retained.
  other->set(1, nullptr);
  list->appendList(other);
  EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3, -1, 5}));
  // One creation reference and one from each of the two lists.
  EXPECT_EQ(other->get(0)->getRefCount(), 3);
}

// The block moves while it grows, and the old block is overwritten when it
// is freed: the copy must come from where the block ends up.
TEST_F(ObjectListTest, AppendingAListToItselfGivesItsElementsTwice) {
  igTestMemoryPool* scribbled = nullptr;
  {
    igBeforeCoreRuns scope;  // as for the test pool (see ObjectListTestBase)
    scribbled = igTestMemoryPool::create(1024 * 1024, "Scribbled");
    // Overwrites a block as soon as it is freed, so a copy that still read from the old block
    // would show up as wrong values instead of passing by luck.
    scribbled->scribbleFreed = true;
    igMemoryPool::registerPool(scribbled);
    scribbled->activate();
  }
  // The sizes run from a single element to a block of 2400 bytes, which has to grow to at least
  // 4800 to hold the 600 elements twice.
  for (int n : {1, 3, 4, 5, 8, 600}) {
    auto* list = static_cast<igObjectList*>(igMetaObject::createInstance(igObjectList::_Meta, scribbled));
    ASSERT_NE(list, nullptr);
    made_.push_back(list);
    std::vector<int> expected;
    for (int i = 0; i < n; ++i) {
      list->append(target(i));
      expected.push_back(i);
    }
    list->trimMemory();  // a block of exactly n: any growth moves it
    list->appendList(list);
    expected.insert(expected.end(), expected.begin(), expected.end());
    EXPECT_EQ(values(list), expected) << n;
    // The creation reference plus two slots in the same list.
    EXPECT_EQ(list->get(0)->getRefCount(), 3) << n;
    EXPECT_TRUE(spareSlotsAreNull(list)) << n;
    list->setCount(0);
  }
  // Lists from this pool must be gone before the pool is destroyed. The exchange nulls the entry
  // before the release, and the erase below drops the nulls, so the end of the test does not
  // release these lists again. Entries from other pools stay.
  for (igObject*& object : made_)
    if (object->getMemoryPool() == scribbled) std::exchange(object, nullptr)->release();
  std::erase(made_, nullptr);
  // Unregistered first, while the pool still exists.
  igMemoryPool::unregisterPool(scribbled);
  igTestMemoryPool::destroy(scribbled);
}

// --- Searching ---------------------------------------------------------------------------------

TEST_F(ObjectListTest, SearchesByFieldAndType) {
  igObjectList* list = listOf({5, 7, 5});
  // Two elements have the value 5, and the first one is returned.
  EXPECT_EQ(list->findByIntField(valueField(), 5), list->get(0));
  EXPECT_EQ(list->findByIntField(valueField(), 6), nullptr);
  EXPECT_EQ(list->findByIntField(nullptr, 5), nullptr);
  // Elements 0 and 2 have equal values but are different objects; the search compares pointers and
  // starts at index 1.
  EXPECT_EQ(list->indexOf(list->get(2), 1), 2);
  EXPECT_EQ(list->indexOf(nullptr), -1);

  EXPECT_EQ(list->indexOfType(igRefTestTarget::_Meta), 0);
  // Each target is also an igObject, so the start index itself matches.
  EXPECT_EQ(list->indexOfType(igObject::_Meta, 2), 2) << "a base class matches";
  EXPECT_EQ(list->indexOfType(igNamedObject::_Meta), -1);
  EXPECT_EQ(list->indexOfType(nullptr), -1);
}

TEST_F(ObjectListTest, FindByStringFieldComparesTheNamesTexts) {
  auto* list = make<igObjectList>();
  // The two spellings of alpha show that case matters: the search has to pass index 2 and stop at
  // 3.
  const char* names[] = {nullptr, "beta", "Alpha", "alpha"};
  for (const char* name : names) {
    auto* named = make<igNamedObject>();
    named->setName(name);
    list->append(named);
  }
  // The search for a missing name runs over the whole list, so it meets this null element and has
  // to step over it.
  list->append(nullptr);
  igMetaField* nameField = igNamedObject::_Meta->getMetaFieldByName("_name");
  EXPECT_EQ(list->findByStringField(nameField, "alpha"), list->get(3));
  EXPECT_EQ(list->findByStringField(nameField, "gamma"), nullptr);
  EXPECT_EQ(list->findByStringField(nameField, ""), nullptr) << "an object without name has no text";
  EXPECT_EQ(list->findByStringField(nameField, nullptr), nullptr);
  EXPECT_EQ(list->findByStringField(nullptr, "beta"), nullptr);
}

// The expected index is the first position whose member is not below the value, which is also
// where the value would be inserted. For 10, 20, 30 the value 15 gives 1, 20 gives 1 as well, and
// 35 gives 3, the count.
TEST_F(ObjectListTest, SortedIndexByIntField) {
  struct Case {
    std::vector<int> members;
    int value;
    int index;
  };
  const Case cases[] = {
      {{}, 5, 0},
      {{10, 20, 30}, 5, 0},
      {{10, 20, 30}, 10, 0},
      {{10, 20, 30}, 15, 1},
      {{10, 20, 30}, 20, 1},
      {{10, 20, 30}, 30, 2},
      {{10, 20, 30}, 35, 3},
      {{10}, 10, 0},
      {{10}, 11, 1},
      {{10, 20}, -1, 2},  // -1 compares as the largest unsigned value
  };
  for (const Case& c : cases) {
    auto* list = make<igObjectList>();
    for (int member : c.members) list->append(target(member));
    EXPECT_EQ(list->findSortedIndexByIntField(valueField(), c.value), c.index)
        << "value " << c.value << " in " << c.members.size() << " members";
    // The search for the object uses the same position but needs an exact match: 15 lands on index
    // 1, which holds 20, so the result is null. An index equal to the count has no member to
    // compare.
    igObject* found = list->findSortedByIntField(valueField(), c.value);
    const bool present = c.index < static_cast<int>(c.members.size()) && c.members[c.index] == c.value;
    EXPECT_EQ(found, present ? list->get(c.index) : nullptr) << "value " << c.value;
  }
  auto* list = make<igObjectList>();
  // Without a field there is nothing to compare, and -1 sets that apart from index 0, a real
  // position.
  EXPECT_EQ(list->findSortedIndexByIntField(nullptr, 1), -1);
  EXPECT_EQ(list->findSortedByIntField(nullptr, 1), nullptr);
}

TEST_F(ObjectListTest, SortByFieldIsStableAndKeepsEveryCount) {
  // Covers reversed, already sorted, repeated and single-element input.
  const std::vector<std::vector<int>> inputs = {{3, 1, 2}, {3, 2, 1}, {1, 2, 3}, {5, 4, 3, 2, 1, 0}, {2, 2, 1}, {1}};
  for (const auto& input : inputs) {
    auto* list = make<igObjectList>();
    for (int value : input) list->append(target(value));
    list->sortByField(valueField());
    std::vector<int> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(values(list), expected);
    // Sorting only moves pointers between slots, so each target keeps its creation reference and
    // its one slot.
    for (int i = 0; i < list->getCount(); ++i) EXPECT_EQ(list->get(i)->getRefCount(), 2);
  }

  // [2, 1a, 1b] gives [1a, 1b, 2].
  auto* list = make<igObjectList>();
  // Two targets with equal values can only be told apart by pointer, so this part compares objects
  // and not values.
  igRefTestTarget* two = target(2);
  igRefTestTarget* oneA = target(1);
  igRefTestTarget* oneB = target(1);
  for (igObject* element : {static_cast<igObject*>(two), static_cast<igObject*>(oneA), static_cast<igObject*>(oneB)})
    list->append(element);
  list->sortByField(valueField());
  EXPECT_EQ(list->get(0), oneA);
  EXPECT_EQ(list->get(1), oneB);
  EXPECT_EQ(list->get(2), two);

  // A null field leaves the order as it is.
  list->sortByField(nullptr);
  EXPECT_EQ(list->get(0), oneA);
}

// --- Object-model hooks --------------------------------------------------------------------------

TEST_F(ObjectListTest, ResetEmptiesTheListAndKeepsItsBlock) {
  igObjectList* list = listOf({1, 2, 3});
  igObject* first = list->get(0);
  // Remembered to show that the reset empties the block in place and does not swap it for another.
  void* block = list->getData();
  const int capacity = list->getCapacity();

  list->resetFields();
  EXPECT_EQ(list->getCount(), 0);
  EXPECT_EQ(list->getCapacity(), capacity);
  EXPECT_EQ(list->getData(), block);
  // With a count of 0 this covers the whole block, so no pointer of the old elements may remain.
  EXPECT_TRUE(spareSlotsAreNull(list));
  EXPECT_EQ(first->getRefCount(), 1);

  list->append(first);
  EXPECT_EQ(list->getData(), block) << "appending after a reset needs no new block";
}

TEST_F(ObjectListTest, TrimmingKeepsTheElementsAndCopiesCountThemAgain) {
  igObjectList* list = listOf({1, 2, 3, 4, 5});
  // Leaves a block with room for at least five elements and only three in use, so the trim has
  // something to cut.
  list->setCount(3);
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 3);
  EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3}));

  igObject* copy = list->createCopy(0);
  ASSERT_NE(copy, nullptr);
  auto* copied = static_cast<igObjectList*>(copy);
  // Each list needs a block of its own, because each releases its own elements. The shared first
  // element is therefore at 3: creation, list and copy.
  EXPECT_NE(copied->getData(), list->getData());
  EXPECT_EQ(copied->get(0), list->get(0)) << "a shallow copy shares the elements";
  EXPECT_EQ(list->get(0)->getRefCount(), 3);
  // The copy is not in `made_`, so the test releases it, and its references go with it.
  copy->release();
  EXPECT_EQ(list->get(0)->getRefCount(), 2);
}

TEST_F(ObjectListTest, TheListsFieldsKeepTheirValuesOnReset) {
  igMetaObject* meta = igObjectList::_Meta;
  for (const char* name : {"_count", "_capacity", "_data"}) {
    igMetaField* field = meta->getMetaFieldByName(name);
    ASSERT_NE(field, nullptr) << name;
    // The generic reset must not write to these three fields: a default written to them would lose
    // the block that the list keeps.
    EXPECT_EQ(field->_resetMethod, igMetaField::kResetNothing) << name;
    // The changed reset method has to sit on a field of the list's own. On a field shared with
    // igDataList it would change how the other data lists reset.
    EXPECT_NE(field, igDataList::_Meta->getMetaFieldByName(name)) << name << " is the list's own copy";
  }
  auto* data = static_cast<igMemoryRefMetaField*>(meta->getMetaFieldByName("_data"));
  // The block is described as counted object references, so code that walks the field can tell the
  // elements from plain memory.
  EXPECT_EQ(data->_memType, igObjectRefMetaField::getClassTypeInstance());
  EXPECT_TRUE(data->_refCounted);
  EXPECT_EQ(igDataList::_Meta->getMetaFieldByName("_count")->_resetMethod, igMetaField::kResetFromDefault)
      << "the data list's own field is unchanged";
}

// --- Lists without counting ----------------------------------------------------------------------

TEST_F(ObjectListTest, AnUncountedListStoresPlainPointers) {
  auto* list = make<igNonRefCountedObjectList>(false);
  igRefTestTarget* a = target(1);
  igRefTestTarget* b = target(2);
  ASSERT_EQ(list->setCount(1, 4), 0);
  list->set(0, a);
  igObject* inserted = b;
  // Inserting at 0 moves `a` up to index 1.
  ASSERT_EQ(list->insertAt(0, 1, &inserted), 0);
  EXPECT_EQ(list->get(0), b);
  EXPECT_EQ(list->get(1), a);
  // Only the creation reference, although the object sits in a slot.
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(list->getElementMeta(), igObject::_Meta);

  auto* data = static_cast<igMemoryRefMetaField*>(igNonRefCountedObjectList::_Meta->getMetaFieldByName("_data"));
  EXPECT_FALSE(data->_refCounted);
  // The list's end leaves both targets alone, so whoever stores objects in such a list has to keep
  // them alive.
  list->release();
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(b->getRefCount(), 1);
}

// --- Typed lists -------------------------------------------------------------------------------

TEST_F(ObjectListTest, TypedListsNameTheirElementClass) {
  // The rows hold functions, not classes, so a class is looked up only when its row is checked.
  struct Case {
    igMetaObject* (*list)();
    igMetaObject* (*element)();
  };
  const Case cases[] = {
      {&igObjectList::getClassMeta, &igObject::getClassMeta},
      {&igBoolListList::getClassMeta, &igBoolList::getClassMeta},
      {&igShortListList::getClassMeta, &igShortList::getClassMeta},
      {&igUnsignedShortListList::getClassMeta, &igUnsignedShortList::getClassMeta},
      {&igUnsignedCharListList::getClassMeta, &igUnsignedCharList::getClassMeta},
      {&igIntListList::getClassMeta, &igIntList::getClassMeta},
      {&igUnsignedIntListList::getClassMeta, &igUnsignedIntList::getClassMeta},
      {&igFloatListList::getClassMeta, &igFloatList::getClassMeta},
      {&igPointerListList::getClassMeta, &igPointerList::getClassMeta},
      {&igObjectListList::getClassMeta, &igObjectList::getClassMeta},
      {&igStringRefListList::getClassMeta, &igStringRefList::getClassMeta},
      {&igMetaObjectList::getClassMeta, &igMetaObject::getClassMeta},
      {&igMetaObjectListList::getClassMeta, &igMetaObjectList::getClassMeta},
      {&igMetaFieldList::getClassMeta, &igMetaField::getClassMeta},
      {&igBitMaskList::getClassMeta, &igBitMask::getClassMeta},
  };
  for (const Case& c : cases) {
    igMetaObject* meta = c.list();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->isOfType(igObjectList::_Meta), 1) << meta->getName();
    auto* list = static_cast<igObjectList*>(igMetaObject::createInstance(meta, pool_->get()));
    ASSERT_NE(list, nullptr) << meta->getName();
    EXPECT_EQ(list->getMeta(), meta);
    EXPECT_EQ(list->getElementMeta(), c.element()) << meta->getName();
    EXPECT_TRUE(c.element()->isComplete()) << meta->getName();
    // The slots hold 4-byte pointers, whatever the size of the element class.
    EXPECT_EQ(list->getElementSize(), 4);
    EXPECT_EQ(list->getComponentCount(), 1);
    list->release();
  }
}

TEST_F(ObjectListTest, ListsOfListsReleaseTheirLists) {
  auto* lists = make<igIntListList>();
  // Not in `made_`: the outer list becomes its only owner once the test gives up the creation
  // reference.
  auto* inner = make<igIntList>(false);
  int values[] = {1, 2, 3};
  ASSERT_EQ(inner->appendArray(3, values), 0);
  lists->append(inner);
  inner->release();
  EXPECT_EQ(inner->getRefCount(), 1);
  // Drops the last reference, so `inner` must not be used after this line.
  lists->clear();
  // TearDown checks that the inner list is gone.
}

// --- Lists read from a file ---------------------------------------------------------------------

class ObjectListRecordTest : public ObjectListTest {
 protected:
  // A block of pointers from the test pool as a file's directory holds it:
  // each non-null element counted by the block.
  void* block(std::initializer_list<igObject*> elements, unsigned int bytes = 0) {
    // Without a size the block fits the elements exactly, 4 bytes each. A size given by the caller
    // must be at least that large, because the loop below writes each element without a check.
    const unsigned int size = bytes ? bytes : static_cast<unsigned int>(elements.size()) * 4;
    void* memory = pool_->get()->malloc(size);
    // Slots beyond the given elements read as null and not as leftover memory.
    std::memset(memory, 0, size);
    int i = 0;
    for (igObject* element : elements) {
      igObject::addRefIfSet(element);
      static_cast<igObject**>(memory)[i++] = element;
    }
    return memory;
  }
  // Reads a list of the class from a record of count, capacity and block;
  // a record whose count does not fit its block fails and fails its file.
  igObjectList* read(igMetaObject* meta, int count, int capacity, void* data, bool sound = true) {
    igTestDirectory directory;
    // An index of -1 stands for a record without a block.
    const int index = data ? directory.add(igDirEntry::kMemoryRef, data) : -1;
    // Five words of 4 bytes make 20 bytes, which is also what a sound read returns. The last three
    // are the count, the capacity and the directory index of the block.
    const int32_t record[] = {0, 20, count, capacity, index};
    static const int16_t numbers[] = {0, 1, 2};
    const igRecordFieldList fields[] = {{numbers, 3}};
    auto* list = static_cast<igObjectList*>(igMetaObject::createInstanceForRead(meta, pool_->get()));
    // Handed to the fixture at once, so the list is released at the end whether the record was
    // sound or not.
    made_.push_back(list);
    EXPECT_EQ(list->readRecord(record, sizeof record, directory.get(), fields, 1, false), sound ? 20 : -1);
    EXPECT_EQ(directory->_validState, sound);
    // Runs after a failed read too, so a refused list is completed like any other.
    list->initializeReadInstance(nullptr);
    return list;
  }
};

TEST_F(ObjectListRecordTest, ASoundRecordKeepsItsElementsAndDropsTheRest) {
  igRefTestTarget* a = target(1);
  igRefTestTarget* b = target(2);
  igRefTestTarget* stray = target(3);
  igCapturedReports reports;
  // The block has four slots, but the record claims two elements and a capacity of three. One
  // stray is inside the capacity and one beyond it, and both references have to go: its count is 3
  // before the read and 1 after.
  igObjectList* list = read(igObjectList::_Meta, 2, 3, block({a, b, stray, stray}));
  EXPECT_EQ(reports.errorCount(), 0);
  EXPECT_EQ(values(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(list->getCapacity(), 3);
  EXPECT_EQ(stray->getRefCount(), 1) << "the block's elements past the count are released";
  EXPECT_TRUE(spareSlotsAreNull(list));
  // Goes into slot 2, where a stray pointer used to be.
  list->append(stray);
  EXPECT_EQ(stray->getRefCount(), 2);
}

TEST_F(ObjectListRecordTest, CountsBeyondTheBlockReadTheListEmptyAndFailTheFile) {
  struct Case {
    int count;
    int capacity;
    int blockElements;
  };
  // In order: a count above the block, a count above the capacity, a negative count, a count
  // without a block, a count whose byte size overflows, and a negative capacity. 0x40000001 times
  // 4 is 0x100000004, which is 4 in 32 bits and would seem to fit the 8-byte block.
  const Case cases[] = {{5, 5, 4}, {3, 2, 4}, {-1, 4, 4}, {1, 1, 0}, {0x40000001, 0x40000001, 2}, {2, -4, 4}};
  for (const Case& c : cases) {
    igRefTestTarget* a = target(1);
    void* data = nullptr;
    // Only the first slot holds a target, the rest are null. Without a block the target keeps just
    // its creation reference.
    if (c.blockElements) { data = block({a}, static_cast<unsigned int>(c.blockElements) * 4); }
    igCapturedReports reports;
    igObjectList* list = read(igObjectList::_Meta, c.count, c.capacity, data, false);
    EXPECT_EQ(reports.errorCount(), 1) << c.count << "/" << c.capacity;
    EXPECT_EQ(list->getCount(), 0);
    EXPECT_EQ(list->getCapacity(), 0);
    EXPECT_EQ(a->getRefCount(), 1) << "the block's element is released";
    // A refused list must still work: the append has to get a new block, since nothing of the old
    // one was taken over.
    list->append(a);
    EXPECT_EQ(values(list), (std::vector<int>{1}));
  }
}

}  // namespace
}  // namespace Gap::Core::testing
