/*
 * Tests a list of reference-counted string handles: searching, sorted insertion, removal,
 * resizing, copying and trimming. Entries are compared and ordered by address rather than by text,
 * so the fixture sorts its samples by address before a test predicts an index. Ownership is
 * checked from outside, through the reference count of one string or the number of strings in the
 * pool, and handles held by the test itself are part of those counts.
 */
#include "engine/core/object/igStringRefList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/core/services/igPooledStringTestBase.h"

namespace Gap::Core::testing {
namespace {

// Same text as the pooled "alpha" but in separate storage, which lets the tests tell comparison by
// address from comparison by text.
alignas(2) const char kStaticAlpha[] = "alpha";

class StringRefListTest : public PooledStringTestBase {
 protected:
  igStringRefList* list() { return make<igStringRefList>(); }
  static std::vector<std::string> texts(const igStringRefList* list) {
    std::vector<std::string> result;
    for (int i = 0; i < list->getCount(); ++i)
      result.push_back(list->get(i).getString() ? list->get(i).getString() : "<none>");
    return result;
  }
  // Pooled strings in ascending order of their header addresses.
  static std::vector<igStringRef> sortedByAddress(const std::vector<const char*>& names) {
    std::vector<igStringRef> refs;
    for (const char* name : names) refs.push_back(pooled(name));
    std::sort(refs.begin(), refs.end(),
              [](const igStringRef& a, const igStringRef& b) { return a.getValue() < b.getValue(); });
    return refs;
  }
  // Unused words of the block are 0.
  static bool spareSlotsClear(const igStringRefList* list) {
    // Reads the block as raw 32-bit words, matching the element size of 4, since get() is meant
    // for indexes below the count.
    const auto* words = static_cast<const uint32_t*>(list->getData());
    for (int i = list->getCount(); i < list->getCapacity(); ++i)
      if (words[i] != 0) return false;
    return true;
  }
};

TEST_F(StringRefListTest, FreshListHasNoBlock) {
  igStringRefList* strings = list();
  EXPECT_EQ(strings->getCount(), 0);
  EXPECT_EQ(strings->getCapacity(), 0);
  EXPECT_EQ(strings->getData(), nullptr);
  EXPECT_EQ(strings->getElementSize(), 4);
}

TEST_F(StringRefListTest, FindSortedInsertIndex) {
  const std::vector<igStringRef> refs = sortedByAddress({"s0", "s1", "s2", "s3", "s4", "s5", "s6"});
  igStringRefList* strings = list();
  EXPECT_EQ(strings->findSortedInsertIndex(refs[3]), 0) << "empty list";
  EXPECT_EQ(strings->findSortedInsertIndex(igStringRef()), 0) << "empty list, no text";

  // Every other string: the present ones are found, the absent ones get
  // the index that keeps the order.
  for (int i = 0; i < 7; i += 2) strings->append(refs[i]);
  for (int i = 0; i < 7; ++i) {
    // The list holds strings 0, 2, 4 and 6 at indexes 0 to 3. Present string 4 gives 5 / 2 = 2,
    // its own index; absent string 3 gives 4 / 2 = 2, the place just before string 4.
    const int expected = (i + 1) / 2;
    EXPECT_EQ(strings->findSortedInsertIndex(refs[i]), expected) << "string " << i;
  }
  EXPECT_EQ(strings->findSortedInsertIndex(igStringRef()), 4) << "no text sorts after every string";

  igStringRefList* one = list();
  // Adds a third holder for refs[0], next to the vector and the first list. The final check
  // therefore expects 3 for it, 2 for the other listed strings and 1 for those never appended.
  one->append(refs[0]);
  EXPECT_EQ(one->findSortedInsertIndex(refs[1]), 1);
  EXPECT_EQ(one->findSortedInsertIndex(refs[0]), 0);

  // Searching takes no counts.
  for (const igStringRef& ref : refs) EXPECT_EQ(refCount(ref), ref == refs[0] || ref == refs[2] || ref == refs[4] || ref == refs[6] ? 2 + (ref == refs[0]) : 1);
}

TEST_F(StringRefListTest, SortedInsertionKeepsOrderForAnySequence) {
  const std::vector<const char*> names = {"k9", "k3", "k7", "k1", "k5", "k8", "k2", "k0", "k6", "k4", "k3", "k9"};
  igStringRefList* strings = list();
  for (const char* name : names) {
    const igStringRef ref = pooled(name);
    const int index = strings->findSortedInsertIndex(ref);
    // The insert index can equal the count, so the bounds test must come before get(). An equal
    // entry at that index means the name is a repeat and is skipped.
    if (index < strings->getCount() && strings->get(index) == ref) continue;
    ASSERT_EQ(strings->insert(index, ref), 0);
  }
  // Twelve names, with k3 and k9 given twice, leave ten entries.
  ASSERT_EQ(strings->getCount(), 10);
  for (int i = 1; i < strings->getCount(); ++i)
    EXPECT_LT(strings->get(i - 1).getValue(), strings->get(i).getValue()) << "at " << i;
}

TEST_F(StringRefListTest, FindComparesByPooledAddress) {
  igStringRefList* strings = list();
  const igStringRef a = pooled("alpha");
  const igStringRef b = pooled("beta");
  strings->append(a);
  strings->append(b);
  strings->append(a);
  struct Case {
    igStringRef ref;
    int start;
    int expected;
  };
  // The list is alpha, beta, alpha. Starting at 1 skips the first alpha and finds index 2, a start
  // at or past the count finds nothing, and -5 acts like 0. The static alpha is not found despite
  // its equal text.
  const Case cases[] = {
      {a, 0, 0}, {a, 1, 2}, {a, 3, -1}, {a, 10, -1}, {a, -5, 0}, {b, 0, 1}, {pooled("gamma"), 0, -1},
      {unpooled(kStaticAlpha), 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(strings->find(c.ref, c.start), c.expected) << c.ref.getString() << " from " << c.start;
}

TEST_F(StringRefListTest, StaticAndPooledEqualTextsAreDifferentEntries) {
  igStringRefList* strings = list();
  const igStringRef poolCopy = pooled("alpha");
  const igStringRef staticCopy = unpooled(kStaticAlpha);
  // appendUnique returns the index of the entry, whether it was just added or already there.
  EXPECT_EQ(strings->appendUnique(poolCopy), 0);
  EXPECT_EQ(strings->appendUnique(staticCopy), 1);
  EXPECT_EQ(refCount(poolCopy), 2);
  EXPECT_EQ(strings->appendUnique(poolCopy), 0) << "already present";
  EXPECT_EQ(refCount(poolCopy), 2) << "not retained again";
  EXPECT_EQ(strings->appendUnique(staticCopy), 1);
  EXPECT_EQ(strings->getCount(), 2);
}

TEST_F(StringRefListTest, RemoveReleasesAndClearsTheVacatedSlot) {
  igStringRefList* strings = list();
  const igStringRef a = pooled("alpha"), b = pooled("beta"), c = pooled("gamma");
  // beta goes in twice, so its count is 3: the local handle and two entries.
  for (const igStringRef* ref : {&a, &b, &c, &b}) strings->append(*ref);
  EXPECT_EQ(refCount(b), 3);
  EXPECT_EQ(strings->remove(pooled("delta")), 1);
  EXPECT_EQ(strings->remove(a, 1), 1) << "searched from the start index";
  EXPECT_EQ(strings->getCount(), 4);

  // The search starts past the beta at index 1, so the last entry goes and the earlier one stays.
  EXPECT_EQ(strings->remove(b, 2), 0);
  EXPECT_EQ(texts(strings), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(refCount(b), 2);
  EXPECT_TRUE(spareSlotsClear(strings));
  // Removing the first entry moves the others down, so the slot to be cleared is the one behind
  // the new last entry.
  EXPECT_EQ(strings->remove(a), 0);
  EXPECT_EQ(texts(strings), (std::vector<std::string>{"beta", "gamma"}));
  EXPECT_EQ(refCount(a), 1);
  EXPECT_TRUE(spareSlotsClear(strings));
}

TEST_F(StringRefListTest, SetCountGrowsWithoutTextAndShrinkingFreesStrings) {
  igStringRefList* strings = list();
  ASSERT_EQ(strings->setCount(3), 0);
  EXPECT_EQ(texts(strings), (std::vector<std::string>{"<none>", "<none>", "<none>"}));
  const uint32_t before = pooledStringCount();
  // The temporary handles die with their statements, which leaves the list as the only holder of
  // these strings.
  strings->set(1, pooled("only here"));
  strings->set(2, pooled("kept"));
  // Index 5 lies outside the count of 3, so nothing is stored and the string does not stay in the
  // pool.
  strings->set(5, pooled("outside"));
  EXPECT_EQ(pooledStringCount(), before + 2);
  // This handle keeps "kept" alive when the list shrinks, so only "only here" leaves the pool.
  const igStringRef kept = pooled("kept");
  ASSERT_EQ(strings->setCount(1), 0);
  EXPECT_EQ(pooledStringCount(), before + 1) << "the string referenced only by the list is freed";
  EXPECT_EQ(refCount(kept), 1);
  EXPECT_TRUE(spareSlotsClear(strings));
  // Growing again must show empty entries, not the handles that were in these slots before.
  ASSERT_EQ(strings->setCount(3), 0);
  EXPECT_EQ(texts(strings), (std::vector<std::string>{"<none>", "<none>", "<none>"}));
  EXPECT_EQ(strings->setCount(-1), 1);
}

TEST_F(StringRefListTest, ReleaseAndResetFreeTheEntries) {
  const uint32_t before = pooledStringCount();
  igStringRefList* released = make<igStringRefList>(false);
  released->append(pooled("dies with the list"));
  igStringRefList* reset = list();
  reset->append(pooled("reset away"));
  EXPECT_EQ(pooledStringCount(), before + 2);
  released->release();
  EXPECT_EQ(pooledStringCount(), before + 1);
  // Unlike release(), a reset leaves the list object usable, but its entries are given up in the
  // same way.
  reset->userReset(true);
  EXPECT_EQ(reset->getCount(), 0);
  EXPECT_EQ(pooledStringCount(), before);
}

TEST_F(StringRefListTest, CopiesCountTheirEntries) {
  igStringRefList* source = list();
  const igStringRef a = pooled("alpha");
  source->append(a);
  source->append(igStringRef());
  // Both modes give the copy a block of its own and count its entries: alpha goes to 3 with the
  // local handle, the source and the copy, then back to 2 once the copy is released.
  for (int mode : {0, 1}) {
    auto* copy = static_cast<igStringRefList*>(source->createCopy(mode));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(texts(copy), (std::vector<std::string>{"alpha", "<none>"})) << "mode " << mode;
    EXPECT_NE(copy->getData(), source->getData());
    EXPECT_EQ(refCount(a), 3) << "mode " << mode;
    copy->release();
    EXPECT_EQ(refCount(a), 2) << "mode " << mode;
  }
}

TEST_F(StringRefListTest, TrimCutsTheCapacityToTheCount) {
  igStringRefList* strings = list();
  strings->append(pooled("alpha"));
  // Without spare capacity after the append, the trim below would have nothing to cut and the test
  // would prove nothing.
  ASSERT_GT(strings->getCapacity(), 1);
  strings->userPreWrite();
  EXPECT_EQ(strings->getCapacity(), 1);
  EXPECT_EQ(texts(strings), (std::vector<std::string>{"alpha"}));
}

}  // namespace
}  // namespace Gap::Core::testing
