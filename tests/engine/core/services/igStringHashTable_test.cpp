/*
 * Checks the hash tables keyed by strings or ints: the text hash, insertion, lookup, reference
 * counts, copying and release. A table is a list of buckets, and a bucket keeps its values beside
 * a key list with matching positions. Callers compute the hash and pass it in, and its remainder
 * by the table's capacity picks the bucket. Capacity and count both have to be set before the
 * first insertion, since a bucket needs an existing slot. The int-keyed tests fill buckets by hand
 * and cover emptying, copying and resetting, not lookup.
 */
#include "engine/core/services/igStringHashTable.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igIntHashBucket.h"
#include "engine/core/services/igIntHashBucketList.h"
#include "engine/core/services/igIntIntHashTable.h"
#include "engine/core/services/igIntObjectHashTable.h"
#include "engine/core/services/igIntUnsignedIntHashTable.h"
#include "engine/core/services/igStringHashBucket.h"
#include "engine/core/services/igStringHashTableList.h"
#include "engine/core/services/igStringIntHashTable.h"
#include "engine/core/services/igStringIntListHashTable.h"
#include "engine/core/services/igStringObjectHashTable.h"
#include "engine/core/services/igStringUnsignedIntHashTable.h"
#include "engine/core/services/igStringUnsignedIntListHashTable.h"
#include "tests/engine/core/services/igPooledStringTestBase.h"

namespace Gap::Core::testing {
namespace {

// Aligned to two bytes, so the lowest bit of its address is zero. It serves wherever a test needs
// a key whose text is not in the pool.
alignas(2) const char kStaticAlpha[] = "alpha";

using HashStringRefTest = PooledStringTestBase;

TEST_F(HashStringRefTest, OneAtATimeHashOfKnownTexts) {
  struct Case {
    const char* text;
    uint32_t hash;
  };
  const Case cases[] = {
      {"", 0u},
      {"a", 0xCA2E9442u},
      {"The quick brown fox jumps over the lazy dog", 0x519E91F5u},
      {"corvane.ini", 0x63A3581Fu},
      // Bytes above 127 count as unsigned.
      {"\xE9t\xE9", 0x9663648Bu},
  };
  // The empty text gives 0 because the hash starts at 0 and its closing shifts and additions leave
  // 0 unchanged.
  for (const Case& c : cases) EXPECT_EQ(igHashStringRef(pooled(c.text)), c.hash) << c.text;
  EXPECT_EQ(igHashStringRef(igStringRef()), 0u) << "no text hashes as the empty text";
  EXPECT_EQ(igHashStringRef(unpooled(kStaticAlpha)), igHashStringRef(pooled("alpha")))
      << "the static bit is not part of the text";
}

class StringHashTableTest : public PooledStringTestBase {
 protected:
  // A table with n buckets, as its owner sizes it.
  template <class Table>
  Table* table(int n) {
    // Capacity comes first, then the count that makes the slots exist, then the fill, so that a
    // slot without a bucket reads as null.
    auto* made = make<Table>();
    EXPECT_EQ(made->setCapacity(n, 4), 0);
    made->setCount(n);
    made->fill(nullptr);
    return made;
  }
  static igStringHashBucket* bucket(igStringHashTable* table, const igStringRef& key) {
    // Repeats the table's own choice of bucket: a key hashing to 0xCA2E9442 in a table of four
    // lands in bucket 2. The result is null while no bucket has been made there.
    return static_cast<igStringHashBucket*>(table->get(static_cast<int>(igHashStringRef(key) % table->getCapacity())));
  }
  // A key landing in the same bucket of an n-bucket table as `other`.
  static igStringRef collidingKey(const igStringRef& other, int n) {
    // Tries key0, key1 and so on until one has the same remainder, skipping the original key
    // itself. The search has no upper limit, so it suits small tables, where about one key in n
    // matches.
    const uint32_t target = igHashStringRef(other) % n;
    for (int i = 0;; ++i) {
      igStringRef key = pooled(("key" + std::to_string(i)).c_str());
      if (!(key == other) && igHashStringRef(key) % n == target) return key;
    }
  }
};

TEST_F(StringHashTableTest, InsertAndFindIntValues) {
  auto* ints = table<igStringIntHashTable>(32);
  const igStringRef a = pooled("alpha"), b = pooled("beta");
  // A negative value shows that the sign survives storage.
  EXPECT_TRUE(ints->insert(a, -5, igHashStringRef(a)));
  EXPECT_TRUE(ints->insert(b, 7, igHashStringRef(b)));
  int value = 0;
  EXPECT_TRUE(ints->find(a, igHashStringRef(a), value));
  EXPECT_EQ(value, -5);
  EXPECT_TRUE(ints->find(b, igHashStringRef(b), value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(ints->find(pooled("gamma"), igHashStringRef(pooled("gamma")), value));
  EXPECT_EQ(ints->getHashItemCount(), 2);
  EXPECT_EQ(refCount(a), 2) << "the key list holds one count";

  auto* unsignedInts = table<igStringUnsignedIntHashTable>(4);
  // This value lies above the largest int and would read as -16 if it were taken as signed.
  EXPECT_TRUE(unsignedInts->insert(a, 0xFFFFFFF0u, igHashStringRef(a)));
  unsigned int word = 0;
  EXPECT_TRUE(unsignedInts->find(a, igHashStringRef(a), word));
  EXPECT_EQ(word, 0xFFFFFFF0u);
}

TEST_F(StringHashTableTest, InsertingAKeyAgainReplacesItsValue) {
  auto* ints = table<igStringIntHashTable>(8);
  const igStringRef key = pooled("alpha");
  ints->insert(key, 1, igHashStringRef(key));
  // The pool gives the same text again, so this key equals the first one and its entry is
  // overwritten in place.
  ints->insert(pooled("alpha"), 2, igHashStringRef(key));
  int value = 0;
  EXPECT_TRUE(ints->find(key, igHashStringRef(key), value));
  EXPECT_EQ(value, 2);
  EXPECT_EQ(ints->getHashItemCount(), 1);
  EXPECT_EQ(bucket(ints, key)->getCount(), 1);
  EXPECT_EQ(bucket(ints, key)->_keyList->getCount(), 1);
  // One count is the test's and one is the key list's: the second insertion added none.
  EXPECT_EQ(refCount(key), 2);
}

TEST_F(StringHashTableTest, CollidingKeysShareABucketInInsertionOrder) {
  auto* ints = table<igStringIntHashTable>(4);
  const igStringRef first = pooled("first");
  const igStringRef second = collidingKey(first, 4);
  ints->insert(first, 10, igHashStringRef(first));
  ints->insert(second, 20, igHashStringRef(second));
  igStringHashBucket* shared = bucket(ints, first);
  // Both keys have the same hash remainder, so the lookups below can tell them apart only by
  // comparing keys.
  ASSERT_EQ(shared, bucket(ints, second));
  ASSERT_EQ(shared->getCount(), 2);
  // The position in the key list is also the position of the value, so the order has to stay the
  // same in both.
  EXPECT_TRUE(shared->_keyList->get(0) == first);
  EXPECT_TRUE(shared->_keyList->get(1) == second);
  int value = 0;
  EXPECT_TRUE(ints->find(first, igHashStringRef(first), value));
  EXPECT_EQ(value, 10);
  EXPECT_TRUE(ints->find(second, igHashStringRef(second), value));
  EXPECT_EQ(value, 20);
  int used = 0;
  // Adds one for each slot that holds a bucket. Two keys in one bucket leave the other three slots
  // null.
  for (int i = 0; i < ints->getCount(); ++i) used += ints->get(i) != nullptr;
  EXPECT_EQ(used, 1) << "buckets are made when first used";
}

TEST_F(StringHashTableTest, StaticAndPooledKeysOfOneTextAreDifferent) {
  auto* ints = table<igStringIntHashTable>(8);
  const igStringRef poolKey = pooled("alpha");
  igStringRef staticKey;
  staticKey.set(kStaticAlpha);
  ints->insert(poolKey, 1, igHashStringRef(poolKey));
  // The hash is the same, so both keys land in one bucket, yet keys are not compared by their
  // text. A lookup therefore has to use the same kind of key as the insertion did.
  ints->insert(staticKey, 2, igHashStringRef(staticKey));
  EXPECT_EQ(ints->getHashItemCount(), 2);
  int value = 0;
  EXPECT_TRUE(ints->find(poolKey, igHashStringRef(poolKey), value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(ints->find(staticKey, igHashStringRef(staticKey), value));
  EXPECT_EQ(value, 2);
}

TEST_F(StringHashTableTest, TheEmptyTextLandsInBucketZero) {
  auto* ints = table<igStringIntHashTable>(32);
  const igStringRef empty = pooled("");
  ints->insert(empty, 3, igHashStringRef(empty));
  // The empty text hashes to 0, and 0 % 32 is 0.
  ASSERT_NE(ints->get(0), nullptr);
  EXPECT_EQ(static_cast<igStringHashBucket*>(ints->get(0))->getCount(), 1);
}

TEST_F(StringHashTableTest, ATableWithoutBucketsStoresNothing) {
  auto* ints = make<igStringIntHashTable>();
  const igStringRef key = pooled("alpha");
  // With a capacity of 0 there is no remainder to take, so insertion and lookup both have to give
  // up before choosing a bucket.
  EXPECT_FALSE(ints->insert(key, 1, igHashStringRef(key)));
  int value = 0;
  EXPECT_FALSE(ints->find(key, igHashStringRef(key), value));
  // Capacity without the count: no bucket can be stored.
  ASSERT_EQ(ints->setCapacity(4, 4), 0);
  EXPECT_FALSE(ints->insert(key, 1, igHashStringRef(key)));
  EXPECT_EQ(ints->getHashItemCount(), 0);
  // Only the test's own count is left, so a failed insertion must not keep the key.
  EXPECT_EQ(refCount(key), 1);
}

TEST_F(StringHashTableTest, ObjectValuesHoldOneReference) {
  auto* objects = table<igStringObjectHashTable>(8);
  igRefTestTarget* first = target(1);
  igRefTestTarget* second = target(2);
  const igStringRef key = pooled("alpha");
  // Later checks are relative to this starting count. Both targets start out with the same one, so
  // it serves for the second target too.
  const int firstCount = first->getRefCount();
  EXPECT_TRUE(objects->insert(key, first, igHashStringRef(key)));
  EXPECT_EQ(first->getRefCount(), firstCount + 1);
  EXPECT_TRUE(objects->insert(key, first, igHashStringRef(key)));
  EXPECT_EQ(first->getRefCount(), firstCount + 1) << "storing the same object again";
  EXPECT_TRUE(objects->insert(key, second, igHashStringRef(key)));
  EXPECT_EQ(first->getRefCount(), firstCount) << "the replaced value is released";
  EXPECT_EQ(second->getRefCount(), firstCount + 1);
  igObject* found = nullptr;
  EXPECT_TRUE(objects->find(key, igHashStringRef(key), found));
  EXPECT_EQ(found, second);
  EXPECT_EQ(second->getRefCount(), firstCount + 1) << "find gives no reference";
}

TEST_F(StringHashTableTest, RemoveAllReleasesValuesAndKeysButKeepsBuckets) {
  auto* objects = table<igStringObjectHashTable>(4);
  const igStringRef a = pooled("alpha");
  const igStringRef b = collidingKey(a, 4);
  igRefTestTarget* first = target(1);
  const int count = first->getRefCount();
  objects->insert(a, first, igHashStringRef(a));
  objects->insert(b, first, igHashStringRef(b));
  // One object stored under two keys holds two references, one for each entry.
  EXPECT_EQ(first->getRefCount(), count + 2);
  igStringHashBucket* shared = bucket(objects, a);
  objects->removeAll();
  EXPECT_EQ(first->getRefCount(), count);
  EXPECT_EQ(objects->getHashItemCount(), 0);
  // The bucket object itself stays in its slot, emptied, so pointers to it remain valid after
  // removeAll.
  EXPECT_EQ(bucket(objects, a), shared);
  EXPECT_EQ(shared->getCount(), 0);
  EXPECT_EQ(shared->_keyList->getCount(), 0);
  EXPECT_EQ(refCount(a), 1);
  EXPECT_EQ(refCount(b), 1);
  int value = 0;
  (void)value;
  igObject* found = nullptr;
  EXPECT_FALSE(objects->find(a, igHashStringRef(a), found));
}

TEST_F(StringHashTableTest, ReleasingATableReleasesEverything) {
  // Both totals are taken before anything is made, so that the end of the test can demand exactly
  // the same numbers.
  const int64_t alive = igCoreState::_objectsAlive;
  const uint32_t strings = pooledStringCount();
  {
    // The objects made with false are released by the test itself, which lets the count of live
    // objects return to its start within this block.
    auto* objects = make<igStringObjectHashTable>(false);
    objects->setCapacity(8, 4);
    objects->setCount(8);
    auto* value = make<igStringIntListHashTable>(false);
    igStringRef key;
    key.adopt(igInternShared("only in the table"));
    objects->insert(key, value, igHashStringRef(key));
    // After these two releases the table holds the only references to the value and to the key's
    // text.
    value->release();
    key.release();
    auto* ints = make<igStringIntHashTable>(false);
    ints->setCapacity(8, 4);
    ints->setCount(8);
    key.adopt(igInternShared("only in the int table"));
    ints->insert(key, 1, igHashStringRef(key));
    key.release();
    // Both texts are still in the pool although the test has let go of them, so the tables are
    // keeping them alive.
    EXPECT_EQ(pooledStringCount(), strings + 2);
    objects->release();
    ints->release();
  }
  // Everything has to be gone by now: the tables, their buckets and key lists, and the list that
  // was stored as a value.
  EXPECT_EQ(igCoreState::_objectsAlive, alive);
  EXPECT_EQ(pooledStringCount(), strings);
}

TEST_F(StringHashTableTest, ADeepCopyOwnsItsValues) {
  auto* objects = table<igStringObjectHashTable>(4);
  igRefTestTarget* value = target(1);
  const int count = value->getRefCount();
  const igStringRef key = pooled("alpha");
  objects->insert(key, value, igHashStringRef(key));
  auto* copy = static_cast<igStringObjectHashTable*>(objects->createCopy(1));
  ASSERT_NE(copy, nullptr);
  // The copy shares the stored object and does not duplicate it, but takes a reference of its own.
  // The count therefore rises by two, one for each table.
  EXPECT_EQ(value->getRefCount(), count + 2);
  igObject* found = nullptr;
  EXPECT_TRUE(copy->find(key, igHashStringRef(key), found));
  EXPECT_EQ(found, value);
  copy->release();
  // Releasing the copy gives back only the copy's reference, and the original table still holds
  // its own.
  EXPECT_EQ(value->getRefCount(), count + 1);
}

TEST_F(StringHashTableTest, ListsNameTheirElementClasses) {
  struct Case {
    igObjectList* list;
    igMetaObject* element;
  };
  const Case cases[] = {
      {make<igStringHashTableList>(), igStringHashTable::getClassMeta()},
      {make<igStringHashTable>(), igStringHashBucket::getClassMeta()},
      {make<igStringObjectHashTable>(), igStringHashBucket::getClassMeta()},
      {make<igStringUnsignedIntListHashTable>(), igStringHashBucket::getClassMeta()},
      {make<igIntHashBucketList>(), igIntHashBucket::getClassMeta()},
      {make<igIntObjectHashTable>(), igIntHashBucket::getClassMeta()},
      {make<igIntUnsignedIntHashTable>(), igIntHashBucket::getClassMeta()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.list->getElementMeta(), c.element) << c.list->getClassName();
  // A new bucket already has its key list, which filledBucket relies on when it writes keys
  // straight into a fresh one.
  EXPECT_NE(make<igStringHashBucket>()->_keyList, nullptr);
  EXPECT_NE(make<igIntHashBucket>()->_keyList, nullptr);
}

class IntHashTableTest : public StringHashTableTest {
 protected:
  // A bucket filled as a file would hold it.
  igIntHashBucket* filledBucket(igIntHashTable* table, int index, const std::vector<std::pair<int, igObject*>>& items) {
    auto* made = igIntHashBucket::instantiateFromPool(pool_->get());
    for (const auto& [key, value] : items) {
      // The bucket stores the pointer as a plain word, so the reference it stands for has to be
      // taken by hand. Without it, emptying the table would release a reference that nobody took.
      value->addRef();
      // This conversion needs pointers that are 32 bits wide.
      const uint32_t word = reinterpret_cast<uint32_t>(value);
      made->appendArray(1, &word);
      // The key goes in at the position its value has just taken. The list has to grow before the
      // write, since the key is stored directly into its data.
      const int at = made->_keyList->getCount();
      made->_keyList->setCount(at + 1, igIntList::kElementSize);
      static_cast<int*>(made->_keyList->getData())[at] = key;
    }
    table->set(index, made);
    // The table has its own reference by now. The returned pointer is borrowed and stays valid
    // while the table keeps the bucket.
    made->release();
    // The items did not go through an insertion, so the table's count is raised here, by 2 for
    // {{5, a}, {9, b}}.
    table->_hashItemCount += static_cast<int>(items.size());
    return made;
  }
};

TEST_F(IntHashTableTest, ObjectTableEmptiesAndReleases) {
  auto* objects = table<igIntObjectHashTable>(4);
  igRefTestTarget* a = target(1);
  igRefTestTarget* b = target(2);
  const int count = a->getRefCount();
  igIntHashBucket* first = filledBucket(objects, 1, {{5, a}, {9, b}});
  filledBucket(objects, 3, {{7, a}});
  // The object sits in two buckets, once under key 5 and once under key 7.
  EXPECT_EQ(a->getRefCount(), count + 2);
  objects->removeAll();
  EXPECT_EQ(a->getRefCount(), count);
  EXPECT_EQ(b->getRefCount(), count);
  EXPECT_EQ(first->getCount(), 0);
  EXPECT_EQ(first->_keyList->getCount(), 0);
  EXPECT_EQ(objects->_hashItemCount, 0);

  // Filling the table again after removeAll shows that it remains usable, and gives the copy below
  // something to hold.
  filledBucket(objects, 2, {{1, b}});
  auto* copy = static_cast<igIntObjectHashTable*>(objects->createCopy(1));
  EXPECT_EQ(b->getRefCount(), count + 2);
  copy->release();
  EXPECT_EQ(b->getRefCount(), count + 1);
}

TEST_F(IntHashTableTest, ResetClearsTheUnreflectedWord) {
  for (igIntHashTable* table : {static_cast<igIntHashTable*>(make<igIntIntHashTable>()),
                                static_cast<igIntHashTable*>(make<igIntObjectHashTable>())}) {
    EXPECT_EQ(table->_reserved, 0u);
    table->_reserved = 0x1234;
    // The metadata does not describe this word, so a reset that walks the described fields would
    // pass it by. The hook has to clear it in both kinds of table.
    table->userReset(false);
    EXPECT_EQ(table->_reserved, 0u) << table->getClassName();
  }
}

}  // namespace
}  // namespace Gap::Core::testing
