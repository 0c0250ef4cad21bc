/*
 * Exercises descriptors that manage object references inside a holder, singly and as rows of
 * adjacent slots. A test builds a descriptor with chosen counting and destruct flags, drives it
 * against the holders a_ and b_, then reads the raw slots and reference counts to see who owns
 * what. A new target carries one creation count that belongs to the test, so the share of a
 * counted field shows as one more. Tests that finish by comparing live targets with liveAtStart_
 * must first empty the fields and give back their own creation counts.
 */
#include "engine/core/object/igObjectRefMetaField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {
namespace {

// Adds descriptor builders to the two-holder fixture. Descriptors with different counting may
// address the same slot within one test, so a slot is emptied through the descriptor that filled
// it before another one uses it.
class ObjectRefFieldTest : public igTwoHolderTest {
 protected:
  // A reference descriptor at slot 0 (or the given slot) of the holders.
  igObjectRefMetaField* field(bool refCounted, bool destruct = false, int slot = 0) {
    auto* field = igMakeDescriptor<igObjectRefMetaField>(slot);
    field->_refCounted = refCounted;
    field->_destruct = destruct;
    field->_metaObject = igRefTestTarget::_Meta;
    // The fixture's list remembers the descriptor; the tests do not release what this builder
    // returns.
    fields_.push_back(field);
    return field;
  }
  // A row of `num` references from slot 0.
  igObjectRefArrayMetaField* row(int num, bool refCounted, bool destruct = false) {
    // The row covers slots 0 to num - 1, so num must not exceed the number of slots in a holder.
    auto* field = igMakeArrayDescriptor<igObjectRefArrayMetaField>(0, num);
    field->_refCounted = refCounted;
    field->_destruct = destruct;
    field->_metaObject = igRefTestTarget::_Meta;
    fields_.push_back(field);
    return field;
  }
  // The caller owns the creation count. Releasing it after a counted field has taken its own
  // leaves the field as the sole owner.
  igRefTestTarget* target(int value = 1) { return igNewTarget(pool_->get(), value); }
  // The cast is unchecked, so the slot must hold an igRefTestTarget or null.
  static igRefTestTarget* at(igRefTestSlots* holder, int slot = 0) {
    return static_cast<igRefTestTarget*>(holder->_slot[slot]);
  }
};

// Counts traced: first goes 1 to 2 when assigned, stays at 2 when assigned again, and drops to 1
// when second replaces it. Retaining before releasing matters when the field has the last count,
// since the opposite order would destroy the target on reassignment.
TEST_F(ObjectRefFieldTest, AssignRetainsTheNewTargetBeforeReleasingTheOld) {
  igObjectRefMetaField* counted = field(true);
  igRefTestTarget* first = target();
  igRefTestTarget* second = target();
  counted->assign(a_, first);
  EXPECT_EQ(first->getRefCount(), 2);
  counted->assign(a_, first);  // the one held: must survive
  EXPECT_EQ(first->getRefCount(), 2);
  counted->assign(a_, second);
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(second->getRefCount(), 2);
  counted->releaseField(a_);
  EXPECT_EQ(a_->_slot[0], nullptr);
  EXPECT_EQ(second->getRefCount(), 1);

  // The uncounted descriptor reuses slot 0, which the counted one has just emptied. It stores bare
  // pointers, so both targets stay at their creation count of 1.
  igObjectRefMetaField* plain = field(false);
  plain->assign(a_, first);
  plain->assign(a_, second);
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(second->getRefCount(), 1);
  // Clears the slot without giving back a count; otherwise the two releases below would be one too
  // many.
  plain->releaseField(a_);
  first->release();
  second->release();
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

TEST_F(ObjectRefFieldTest, ConstructionUsesTheNamedPoolWhenTheContextHasIt) {
  // The pool is labelled User0Test but installed under the User0 handle, and the name User0
  // reaches it through that handle.
  igScopedTestPool user0(256 * 1024, "User0Test", kIGMemoryPoolHandleUser0);
  struct Case {
    const char* poolName;
    bool inUser0;
  };
  // Only a pool name that the context can resolve diverts the allocation. The other rows fall back
  // to pool_, where the fixture's own targets are made.
  const Case cases[] = {{"User0", true}, {"NoSuchPool", false}, {nullptr, false}, {"", false}};
  for (const Case& c : cases) {
    igObjectRefMetaField* owner = field(true);
    owner->_construct = true;
    owner->setPoolName(c.poolName);
    owner->initializeField(a_);
    igRefTestTarget* made = at(a_);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(user0.owns(made), c.inUser0) << (c.poolName ? c.poolName : "(none)");
    EXPECT_EQ(pool_->owns(made), !c.inUser0);
    // The creation count passes straight to the field. An extra retain here would leave the object
    // alive after releaseField.
    EXPECT_EQ(made->getRefCount(), 1) << "the field holds the only count";
    EXPECT_TRUE(owner->skipResetOnCreate());
    owner->releaseField(a_);
    EXPECT_EQ(igLiveTargets(), liveAtStart_);
  }
}

// Checks the combined effect of destructField and releaseField, which run in this order when a
// holder goes away. Whichever of the two gives the count back, the sum must be one for an owning
// field and zero for a plain one.
TEST_F(ObjectRefFieldTest, DestructionReleasesEachCountOnce) {
  struct Case {
    bool refCounted;
    bool destruct;
  };
  // Counted and destructed together is refused at setup (below).
  const Case cases[] = {{true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    igObjectRefMetaField* owner = field(c.refCounted, c.destruct);
    owner->_construct = true;
    owner->initializeField(a_);
    ASSERT_NE(at(a_), nullptr);
    igRefTestTarget* made = at(a_);
    made->addRef();  // keep it to look at it afterwards
    owner->destructField(a_);
    EXPECT_EQ(at(a_), made) << "destruction leaves the pointer in place";
    // Even a field that owns nothing must end up null here, so the slot cannot be mistaken for a
    // live reference later.
    owner->releaseField(a_);
    EXPECT_EQ(at(a_), nullptr);
    // With the extra addRef the object stands at 2. A counted or destructed field gives back one,
    // leaving 1; a field with neither flag leaves 2, and the test must then release twice.
    const bool fieldHeldACount = c.refCounted || c.destruct;
    EXPECT_EQ(made->getRefCount(), fieldHeldACount ? 1 : 2)
        << "refCounted " << c.refCounted << " destruct " << c.destruct;
    made->release();
    if (!fieldHeldACount) made->release();  // the creation count an uncounted field keeps
    EXPECT_EQ(igLiveTargets(), liveAtStart_);
  }
}

// With both flags set, the single creation count could be given back twice, once for each flag.
// Setup resolves the conflict by clearing _destruct, keeping _refCounted and reporting one error.
TEST_F(ObjectRefFieldTest, SetupRefusesAFieldThatIsBothCountedAndDestructed) {
  igCapturedReports reports;
  igObjectRefMetaField* both = field(true, true);
  both->completeSetup();
  EXPECT_FALSE(both->_destruct);
  EXPECT_TRUE(both->_refCounted);
  EXPECT_EQ(reports.errorCount(), 1);

  // The object it creates is then released exactly once with its holder.
  both->_construct = true;
  both->initializeField(a_);
  igRefTestTarget* made = at(a_);
  made->addRef();
  both->destructField(a_);
  both->releaseField(a_);
  // Creation and addRef make 2, and the two teardown calls together take one away.
  EXPECT_EQ(made->getRefCount(), 1);
  made->release();
  EXPECT_EQ(igLiveTargets(), liveAtStart_);

  igObjectRefMetaField* single = field(true, false);
  single->completeSetup();
  // The capture has been running since the start of the test, so a total still at 1 means this
  // second setup reported nothing.
  EXPECT_EQ(reports.errorCount(), 1) << "the usual form passes";
}

// Runs copyField from b_ to a_ for combinations of method and null or set slots. The values 11 for
// the source, 5 for the destination and 7 for a reset target differ, so the value found afterwards
// tells which operation took place.
TEST_F(ObjectRefFieldTest, CopiesFollowTheCopyMethod) {
  enum Expect { kShared, kFreshCopy, kCopiedInto, kNull, kResetInPlace, kUnchanged };
  struct Case {
    int method;
    bool destinationSet;
    bool sourceSet;
    Expect expect;
  };
  // Shallow and deep copies behave alike for a reference: they create an object when the
  // destination is null and copy into the existing one otherwise. A null source empties the
  // destination in the bits, shallow and deep rows. Reset acts on the destination's own target and
  // takes nothing from the source.
  const Case cases[] = {
      {igMetaField::kCopyBits, false, true, kShared},         {igMetaField::kCopyBits, true, false, kNull},
      {igMetaField::kCopyShallow, false, true, kFreshCopy},   {igMetaField::kCopyDeep, false, true, kFreshCopy},
      {igMetaField::kCopyShallow, true, true, kCopiedInto},   {igMetaField::kCopyDeep, true, true, kCopiedInto},
      {igMetaField::kCopyDeep, true, false, kNull},           {igMetaField::kCopyShallow, false, false, kNull},
      {igMetaField::kCopyReset, true, true, kResetInPlace},   {igMetaField::kCopyNothing, true, true, kUnchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "method " << c.method << " destination " << c.destinationSet
                                      << " source " << c.sourceSet);
    igObjectRefMetaField* ref = field(true);
    igRefTestTarget* source = c.sourceSet ? target(11) : nullptr;
    igRefTestTarget* destination = c.destinationSet ? target(5) : nullptr;
    ref->assign(b_, source);
    ref->assign(a_, destination);
    // From here the slots are the sole owners. The local pointers stay usable only while a slot
    // holds the target; in the kNull rows with a destination, that target is destroyed by the copy
    // and must not be read again.
    igObject::releaseIfSet(source);
    igObject::releaseIfSet(destination);

    ref->copyField(a_, b_, c.method);
    igRefTestTarget* result = at(a_);
    switch (c.expect) {
      case kShared:
        EXPECT_EQ(result, source);
        // One count for each of the two slots, as the creation count is already gone.
        EXPECT_EQ(source->getRefCount(), 2);
        break;
      case kFreshCopy:
        ASSERT_NE(result, nullptr);
        EXPECT_NE(result, source);
        EXPECT_EQ(result->_value, 11);
        EXPECT_EQ(result->getRefCount(), 1) << "held by the field alone";
        EXPECT_TRUE(pool_->owns(result)) << "made in the source's pool";
        break;
      case kCopiedInto:
        // The pointer is unchanged, so other owners of the destination target would see the new
        // value too.
        EXPECT_EQ(result, destination);
        EXPECT_EQ(result->_value, 11);
        break;
      case kNull:
        EXPECT_EQ(result, nullptr);
        break;
      case kResetInPlace:
        EXPECT_EQ(result, destination);
        EXPECT_EQ(result->_value, 7) << "the target's default";
        break;
      case kUnchanged:
        EXPECT_EQ(result, destination);
        EXPECT_EQ(result->_value, 5);
        break;
    }
    EXPECT_EQ(at(b_), source) << "the source keeps its target";
    ref->releaseField(a_);
    ref->releaseField(b_);
    EXPECT_EQ(igLiveTargets(), liveAtStart_);
  }
}

// Separates two questions: isAlikeField compares the contents of the targets, while differs
// compares just the pointers. Two objects that both contain 3 are alike, yet differs is nonzero
// for them.
TEST_F(ObjectRefFieldTest, ComparisonsLookIntoDistinctTargets) {
  struct Case {
    int aValue;  // 0: null
    int bValue;
    bool sameObject;
    bool alike;
  };
  // The first three rows are alike because both sides are null, share one object, or have equal
  // values. The last three fail on a value or on one null side.
  const Case cases[] = {{0, 0, false, true}, {3, 3, true, true}, {3, 3, false, true},
                        {3, 4, false, false}, {3, 0, false, false}, {0, 3, false, false}};
  igObjectRefMetaField* ref = field(true);
  for (const Case& c : cases) {
    igRefTestTarget* first = c.aValue ? target(c.aValue) : nullptr;
    // sameObject takes precedence over bValue, so the second row makes a single target and puts it
    // in both slots.
    igRefTestTarget* second = c.sameObject ? first : c.bValue ? target(c.bValue) : nullptr;
    ref->assign(a_, first);
    ref->assign(b_, second);
    for (int method : {igMetaField::kAlikeExactly, igMetaField::kAlikeDeep, igMetaField::kAlikeShallow})
      EXPECT_EQ(ref->isAlikeField(a_, b_, method), c.alike)
          << "values " << c.aValue << ", " << c.bValue << " method " << method;
    // Two null slots count as the same pointer, so differs is 0 for the first row as well.
    EXPECT_EQ(ref->differs(a_, b_) == 0, first == second);
    ref->releaseField(a_);
    ref->releaseField(b_);
    igObject::releaseIfSet(first);
    // A shared object has one creation count, already returned through first; releasing it again
    // through second would be one too many.
    if (!c.sameObject) igObject::releaseIfSet(second);
  }
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

// The count of fallback runs 1 at creation, 2 with the descriptor's default, 3 with the slot, 2
// after releaseField, 3 with the descriptor copy, 2 once that copy is gone, and 1 when the default
// is cleared.
TEST_F(ObjectRefFieldTest, DefaultObjectIsHeldCountedAndAssignedByTheBitsReset) {
  igObjectRefMetaField* ref = field(true);
  igRefTestTarget* fallback = target(3);
  ref->setDefaultObject(fallback);
  EXPECT_EQ(fallback->getRefCount(), 2);
  // Selects the default object as the source of the reset, so resetField assigns it to the slot
  // and retains it.
  ref->_resetMethod = igMetaField::kResetFromDefaultBits;
  ref->resetField(a_);
  EXPECT_EQ(at(a_), fallback);
  EXPECT_EQ(fallback->getRefCount(), 3);
  ref->releaseField(a_);

  // A copy of the descriptor holds its own count, given back with it.
  auto* copy = static_cast<igMetaField*>(ref->createCopy(1));
  EXPECT_EQ(fallback->getRefCount(), 3);
  copy->release();
  EXPECT_EQ(fallback->getRefCount(), 2);
  ref->setDefaultObject(nullptr);
  EXPECT_EQ(fallback->getRefCount(), 1);
  fallback->release();
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

TEST_F(ObjectRefFieldTest, ReleaseReferenceOfTheLastCountLeavesTheFieldNull) {
  igObjectRefMetaField* ref = field(true);
  igRefTestTarget* shared = target();
  ref->assign(a_, shared);
  // Adds a count through the slot without changing the pointer: creation, assign and this call
  // make 3.
  ref->retainReference(a_);
  EXPECT_EQ(shared->getRefCount(), 3);
  ref->releaseReference(a_);
  ref->releaseReference(a_);
  EXPECT_EQ(at(a_), shared) << "the creation count still holds it";
  shared->release();  // now only the field's count is left
  ref->releaseReference(a_);
  EXPECT_EQ(at(a_), nullptr);
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

// A reference is stored in a record as a four-byte directory index, with -1 standing for null.
// Writing looks the target up in the directory, and reading turns the index back into a retained
// pointer.
TEST_F(ObjectRefFieldTest, RecordsHoldDirectoryIndices) {
  igTestDirectory directory;
  igRefTestTarget* stored = target();
  // A plain memory block gives the directory an entry that is valid but does not refer to an
  // object, which the last read case needs.
  void* block = pool_->get()->malloc(8);
  directory.add(igDirEntry::kMemoryRef, block);
  directory.add(igDirEntry::kObjectRef, stored);
  const int32_t storedIndex = directory->findEntry(stored)->_index;
  const int32_t blockIndex = directory->findEntry(block)->_index;
  igObjectRefMetaField* ref = field(true);
  ref->assign(a_, stored);

  unsigned char out[4];
  EXPECT_EQ(ref->writeField(a_, out, directory.get(), false), 4);
  // The byte checks assume a little-endian host and an index below 256. An index of 1 is written
  // as 01 00 00 00, and as 00 00 00 01 when swapped, so the value moves from out[0] to out[3].
  EXPECT_EQ(out[0], storedIndex);
  EXPECT_EQ(ref->writeField(a_, out, directory.get(), true), 4);
  EXPECT_EQ(out[3], storedIndex) << "swapped";
  EXPECT_EQ(ref->writeField(a_, out, nullptr, false), 4);
  EXPECT_EQ(out[0], 0xFF) << "-1 without a directory";
  {
    // The inner scope gives this capture its own count, separate from the reports of the read
    // cases below.
    igCapturedReports reports;
    igRefTestTarget* missing = target();
    ref->assign(b_, missing);
    // Leaves b_ as the only owner, so the releaseField at the end of the block destroys the
    // target.
    missing->release();
    ref->writeField(b_, out, directory.get(), false);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(reports.errorCount(), 1) << "a target missing from the directory is reported";
    ref->releaseField(b_);
  }

  struct Case {
    int32_t index;
    bool swap;
    void* expected;
    int errors;
  };
  // The swapped row stores the index in reversed byte order and expects the reader to undo it. The
  // values -1, 2 and -7 name no entry and quietly give null, whereas blockIndex names an entry of
  // the wrong kind, which gives null and one error.
  const Case cases[] = {{storedIndex, false, stored, 0},
                        {static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(storedIndex))), true, stored, 0},
                        {-1, false, nullptr, 0},
                        {2, false, nullptr, 0},
                        {-7, false, nullptr, 0},
                        {blockIndex, false, nullptr, 1}};
  for (const Case& c : cases) {
    igCapturedReports reports;
    // Taken again for each row, because the expectation is relative: one more count if the row
    // yields the target, none otherwise.
    const int before = stored->getRefCount();
    EXPECT_EQ(ref->readField(b_, &c.index, directory.get(), c.swap), 4);
    EXPECT_EQ(at(b_), c.expected) << "index " << c.index;
    EXPECT_EQ(stored->getRefCount(), before + (c.expected ? 1 : 0)) << "a read target is retained";
    EXPECT_EQ(reports.errorCount(), c.errors) << "index " << c.index;
    ref->releaseField(b_);
  }
  // The index is not negative, so the null result comes from the missing directory and not from
  // the -1 convention.
  const int32_t index = 1;
  ref->readField(b_, &index, nullptr, false);
  EXPECT_EQ(at(b_), nullptr) << "no directory, no target";

  ref->releaseField(a_);
  stored->release();
  pool_->get()->free(block);
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

// Depth 0 prints a single line with the prefix, the field name and the pointer. Depth 1 goes on
// into the target and prints its fields.
TEST_F(ObjectRefFieldTest, PrintingWithADepthDumpsTheTarget) {
  igObjectRefMetaField* ref = field(true);
  igRefTestTarget* shown = target(4);
  ref->assign(a_, shown);
  ::testing::internal::CaptureStdout();
  ref->printField(a_, 0, "> ");
  const std::string flat = ::testing::internal::GetCapturedStdout();
  char expected[64];
  // The expected line is built with %p because the text of a pointer depends on the C library.
  std::snprintf(expected, sizeof expected, "> _slot = %p\n", static_cast<void*>(shown));
  EXPECT_EQ(flat, expected);
  ::testing::internal::CaptureStdout();
  ref->printField(a_, 1, "");
  const std::string deep = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(deep.find("_value = 4"), std::string::npos) << deep;
  ref->releaseField(a_);
  shown->release();
}

// Counts calls that carry a field and ignores the one made for an object itself, where field is
// null. Returning 0 lets the traversal go on.
int countVisits(igObject*, igMetaField* field, void* userData) {
  if (field) ++*static_cast<int*>(userData);
  return 0;
}

TEST_F(ObjectRefFieldTest, TraversalVisitsTheTargetsFields) {
  igObjectRefMetaField* ref = field(true);
  int visits = 0;
  // An empty slot gives the traversal nothing to enter, so the callback adds nothing.
  ref->traverseReferences(a_, &countVisits, &visits);
  EXPECT_EQ(visits, 0);
  igRefTestTarget* walked = target();
  ref->assign(a_, walked);
  ref->traverseReferences(a_, &countVisits, &visits);
  EXPECT_EQ(visits, 1) << "the target's one field";
  ref->releaseField(a_);
  walked->release();
}

// Takes a row through its whole life: constructing fills every slot with its own object, and
// teardown must empty every slot whatever the flags.
TEST_F(ObjectRefFieldTest, RowsConstructCountAndDropEveryElement) {
  struct Case {
    bool refCounted;
    bool destruct;
    int countWhileHeld;
  };
  // The count while held is 1 in each mode, since it is the creation count. The modes differ in
  // who gives it back: the row when it is counted or destructed, the test when it is neither.
  const Case cases[] = {{true, false, 1}, {false, true, 1}, {false, false, 1}};
  for (const Case& c : cases) {
    igObjectRefArrayMetaField* three = row(3, c.refCounted, c.destruct);
    // Three references of four bytes each.
    EXPECT_EQ(three->getSize(), 12);
    three->_construct = true;
    three->initializeField(a_);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(at(a_, i), nullptr);
      EXPECT_EQ(at(a_, i)->getRefCount(), c.countWhileHeld);
    }
    EXPECT_EQ(igLiveTargets(), liveAtStart_ + 3);
    // Saved before teardown clears the slots. The pointers may be followed only in the uncounted
    // mode; in the other two their objects are gone by then.
    std::vector<igRefTestTarget*> made = {at(a_, 0), at(a_, 1), at(a_, 2)};
    three->destructField(a_);
    three->releaseField(a_);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(at(a_, i), nullptr);
    if (!c.refCounted && !c.destruct)
      for (igRefTestTarget* kept : made) kept->release();  // the creation counts the row kept
    EXPECT_EQ(igLiveTargets(), liveAtStart_);
  }
}

// Each element pair is a different case: element 0 is null on both sides, element 1 has just a
// source, and element 2 has both. A loop that stopped at the null pair would miss the other two.
TEST_F(ObjectRefFieldTest, RowsCopyEveryElementPairEvenAfterANullPair) {
  for (int method : {igMetaField::kCopyDeep, igMetaField::kCopyShallow, igMetaField::kCopyBits}) {
    igObjectRefArrayMetaField* three = row(3, true);
    igRefTestTarget* second = target(22);
    igRefTestTarget* third = target(33);
    three->assignElement(b_, 1, second);
    three->assignElement(b_, 2, third);
    igRefTestTarget* replaced = target(5);
    three->assignElement(a_, 2, replaced);
    // With the three creation counts returned, the rows are the only owners, so the live count at
    // the end exposes a count leaked or dropped by the copy.
    replaced->release();
    second->release();
    third->release();
    three->copyField(a_, b_, method);
    EXPECT_EQ(at(a_, 0), nullptr);
    ASSERT_NE(at(a_, 1), nullptr) << "method " << method;
    EXPECT_EQ(at(a_, 1)->_value, 22);
    // A bits copy shares the source's object, while shallow and deep copies make a new one with
    // the same value.
    EXPECT_EQ(at(a_, 1) == second, method == igMetaField::kCopyBits);
    EXPECT_EQ(at(a_, 2)->_value, 33);
    EXPECT_TRUE(three->isAlikeShallow(a_, b_));
    three->releaseField(a_);
    three->releaseField(b_);
    EXPECT_EQ(igLiveTargets(), liveAtStart_) << "method " << method;
  }
}

// Element 0 is the same object in both rows, so the first result depends on element 1, where y
// faces null. A comparison that ended after an equal pair would miss it.
TEST_F(ObjectRefFieldTest, RowsCompareEveryElement) {
  igObjectRefArrayMetaField* two = row(2, true);
  igRefTestTarget* x = target(1);
  igRefTestTarget* y = target(2);
  two->assignElement(a_, 0, x);
  two->assignElement(b_, 0, x);
  two->assignElement(a_, 1, y);
  EXPECT_FALSE(two->isAlikeExactly(a_, b_)) << "element 1 differs";
  two->assignElement(b_, 1, y);
  EXPECT_TRUE(two->isAlikeDeep(a_, b_));
  two->releaseField(a_);
  two->releaseField(b_);
  x->release();
  y->release();
}

// The default of a row is an array of pointers, one for each element, and the reset assigns them
// slot by slot.
TEST_F(ObjectRefFieldTest, RowsTakeTheirDefaultsElementByElement) {
  igObjectRefArrayMetaField* two = row(2, true);
  igRefTestTarget* first = target(1);
  igRefTestTarget* second = target(2);
  // Written straight into the array, so no count is taken for the defaults.
  static_cast<igObject**>(two->_default)[0] = first;
  static_cast<igObject**>(two->_default)[1] = second;
  two->resetFromDefaultBits(a_);
  EXPECT_EQ(at(a_, 0), first);
  EXPECT_EQ(at(a_, 1), second);
  // The creation count plus the one taken by slot 1.
  EXPECT_EQ(second->getRefCount(), 2);
  two->releaseField(a_);
  // Wipes both four-byte pointers before the targets go. They were stored without a count, so the
  // descriptor must not keep them once the objects are destroyed.
  std::memset(two->_default, 0, 8);
  first->release();
  second->release();
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

// A row is stored as consecutive four-byte indices, so two elements take 8 bytes. The null element
// becomes -1, and x, the sole directory entry, becomes 0.
TEST_F(ObjectRefFieldTest, RowsWriteAndReadEveryElement) {
  igTestDirectory directory;
  igRefTestTarget* x = target(1);
  directory.add(igDirEntry::kObjectRef, x);
  igObjectRefArrayMetaField* two = row(2, true);
  two->assignElement(a_, 1, x);
  int32_t words[2];
  EXPECT_EQ(two->writeField(a_, words, directory.get(), false), 8);
  EXPECT_EQ(words[0], -1);
  EXPECT_EQ(words[1], 0);
  EXPECT_EQ(two->readField(b_, words, directory.get(), false), 8);
  EXPECT_EQ(at(b_, 1), x);
  // The creation count, slot 1 of a_ and slot 1 of b_.
  EXPECT_EQ(x->getRefCount(), 3) << "read elements are retained";
  two->releaseField(a_);
  two->releaseField(b_);
  x->release();
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

}  // namespace
}  // namespace Gap::Core::testing
