/*
 * Tests the field that describes a pointer to a memory block, applied to two holder objects, a_
 * and b_, whose slots contain the blocks. The field's element type decides how large a block is
 * and whether its contents are plain bytes, counted objects, strings or further blocks. The tests
 * follow a block through allocation, resizing, copying, reset, comparison, collection into a
 * directory, reading back and printing. Ownership is checked through the pools' record of frees
 * and the number of live targets, which has to return to its starting value once the blocks are
 * destructed.
 */
#include "engine/core/object/igMemoryRefMetaField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMemoryRefArrayMetaField.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igStringMetaField.h"
#include "tests/engine/core/object/igReferenceTestSupport.h"

namespace Gap::Core::testing {
namespace {

class MemoryRefFieldTest : public igTwoHolderTest {
 protected:
  // A block field at slot 0 whose elements are of the given type.
  igMemoryRefMetaField* field(igMetaField* memType, int slot = 0) {
    auto* field = igMakeDescriptor<igMemoryRefMetaField>(slot);
    field->_memType = memType;
    fields_.push_back(field);
    return field;
  }
  static igMetaField* objects() { return igObjectRefMetaField::getClassTypeInstance(); }
  static igMetaField* ints() { return igIntMetaField::getClassTypeInstance(); }
  static void* block(igRefTestSlots* holder, int slot = 0) { return holder->_slot[slot]; }
  static igObject* element(void* block, int i) { return static_cast<igObject**>(block)[i]; }
  static bool allZero(void* block, unsigned int bytes) {
    for (unsigned int i = 0; i < bytes; ++i)
      if (static_cast<unsigned char*>(block)[i]) return false;
    return true;
  }
  // A block of counted object elements with the given values in the holder.
  igMemoryRefMetaField* objectBlock(igRefTestSlots* holder, std::initializer_list<int> values) {
    igMemoryRefMetaField* ref = field(objects());
    EXPECT_EQ(ref->allocateMemory(pool_->get(), holder, static_cast<int>(values.size())), 0);
    int i = 0;
    // The new target's first reference passes to the block, so destructing the field is what ends
    // the target.
    for (int value : values) static_cast<igObject**>(block(holder))[i++] = igNewTarget(pool_->get(), value);
    return ref;
  }
};

TEST_F(MemoryRefFieldTest, AllocationSizesBlocksByTheElementType) {
  struct Case {
    igMetaField* memType;
    int count;
    unsigned int bytes;
    bool zeroed;
  };
  // Size is count times element size: 3 ints make 12 bytes and 2 doubles 16. Without an element
  // type the count is in bytes. Only the block of object references must come back zeroed, since a
  // stray value there would be taken for an object.
  const Case cases[] = {{ints(), 3, 12, false},
                        {objects(), 3, 12, true},
                        {igUnsignedCharMetaField::getClassTypeInstance(), 5, 5, false},
                        {igDoubleMetaField::getClassTypeInstance(), 2, 16, false},
                        {nullptr, 6, 6, false}};
  for (const Case& c : cases) {
    igMemoryRefMetaField* ref = field(c.memType);
    ASSERT_EQ(ref->allocateMemory(pool_->get(), a_, c.count), 0);
    void* made = block(a_);
    EXPECT_TRUE(pool_->owns(made));
    EXPECT_EQ(igGetSize(made), c.bytes);
    if (c.zeroed) {
      EXPECT_TRUE(allZero(made, c.bytes));
    }
    pool_->get()->free(made);
    // The block was freed directly through the pool, so the holder would otherwise carry a
    // dangling pointer into the next case.
    a_->_slot[0] = nullptr;
  }
}

TEST_F(MemoryRefFieldTest, AllocationFailureLeavesTheFieldAlone) {
  igScopedTestPool tiny(64, "Tiny");
  igMemoryRefMetaField* ref = field(ints());
  ASSERT_EQ(ref->allocateMemory(pool_->get(), a_, 2), 0);
  void* held = block(a_);
  const int freesBefore = pool_->get()->freeCalls;
  // 100 ints need 400 bytes, which a 64-byte pool cannot give. The result is 1 and the holder
  // keeps its old block.
  EXPECT_EQ(ref->allocateMemory(tiny.get(), a_, 100), 1);
  EXPECT_EQ(block(a_), held);
  EXPECT_EQ(ref->reallocateMemory(tiny.get(), a_, 100), 1);
  EXPECT_EQ(block(a_), held);
  EXPECT_EQ(pool_->get()->freeCalls, freesBefore);
  // 0x40000000 elements of 4 bytes are exactly 2^32 bytes, which would wrap to 0 in a 32-bit size
  // and look like a tiny request.
  EXPECT_EQ(ref->allocateMemory(pool_->get(), a_, 0x40000000), 1) << "a size past 32 bits is refused";
  pool_->get()->free(held);
}

TEST_F(MemoryRefFieldTest, ConstructionAllocatesWholeElementsInTheChosenPool) {
  igScopedTestPool user0(256 * 1024, "User0Test", kIGMemoryPoolHandleUser0);
  struct Case {
    igMetaField* memType;
    const char* poolName;
    unsigned int bytes;
    bool inUser0;
  };
  const Case cases[] = {{objects(), nullptr, 12, false},
                        {ints(), "User0", 12, true},
                        {ints(), "NoSuchPool", 12, false},
                        {igUnsignedCharMetaField::getClassTypeInstance(), nullptr, 10, false}};
  for (const Case& c : cases) {
    igMemoryRefMetaField* ref = field(c.memType);
    ref->_construct = true;
    ref->_destruct = true;
    // The size is in bytes and is rounded up to whole elements: 10 bytes become three 4-byte
    // elements, 12 bytes in all, while single-byte elements stay at 10. A pool name that is not
    // known does not stop the allocation.
    ref->_memSize = 10;
    ref->setPoolName(c.poolName);
    ref->initializeField(a_);
    void* made = block(a_);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(igGetSize(made), c.bytes);
    EXPECT_EQ(user0.owns(made), c.inUser0);
    if (c.memType == objects()) {
      EXPECT_TRUE(allZero(made, c.bytes));
    }
    // With _destruct set, this frees the block and nulls the slot, so the next case starts clean.
    ref->destructField(a_);
    EXPECT_EQ(block(a_), nullptr);
  }
  igMemoryRefMetaField* none = field(ints());
  none->initializeField(a_);
  EXPECT_EQ(block(a_), nullptr) << "no block without _construct";
}

TEST_F(MemoryRefFieldTest, ResizingKeepsContentsAndCountsObjectElements) {
  igMemoryRefMetaField* values = field(ints());
  ASSERT_EQ(values->allocateMemory(pool_->get(), a_, 2), 0);
  static_cast<int*>(block(a_))[0] = 10;
  static_cast<int*>(block(a_))[1] = 20;
  // Growing from 2 to 5 ints gives 20 bytes with the old values in front.
  ASSERT_EQ(values->reallocateMemory(pool_->get(), a_, 5), 0);
  EXPECT_EQ(igGetSize(block(a_)), 20u);
  EXPECT_EQ(static_cast<int*>(block(a_))[1], 20);
  ASSERT_EQ(values->reallocateMemory(pool_->get(), a_, 1), 0);
  EXPECT_EQ(static_cast<int*>(block(a_))[0], 10);
  // Resizing to 0 forgets the block without freeing it, so the pointer must be saved first for the
  // test to free.
  void* last = block(a_);
  const int freesBefore = pool_->get()->freeCalls;
  ASSERT_EQ(values->reallocateMemory(pool_->get(), a_, 0), 0);
  EXPECT_EQ(block(a_), nullptr);
  EXPECT_EQ(pool_->get()->freeCalls, freesBefore) << "a size of 0 stores null without freeing";
  pool_->get()->free(last);

  igMemoryRefMetaField* refs = objectBlock(b_, {1, 2, 3, 4});
  std::vector<igObject*> made(4);
  for (int i = 0; i < 4; ++i) made[i] = element(block(b_), i);
  made[2]->addRef();  // watch one dropped element
  ASSERT_EQ(refs->reallocateMemory(pool_->get(), b_, 2), 0);
  EXPECT_EQ(made[2]->getRefCount(), 1) << "dropped elements are released";
  // Four targets were made. Shrinking to 2 ended the fourth, while the third lives on through the
  // extra reference, which leaves 3.
  EXPECT_EQ(igLiveTargets(), liveAtStart_ + 3);
  ASSERT_EQ(refs->reallocateMemory(pool_->get(), b_, 6), 0);
  EXPECT_EQ(element(block(b_), 0), made[0]);
  EXPECT_EQ(element(block(b_), 1), made[1]);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(element(block(b_), i), nullptr) << "new reference slots are null";
  made[2]->release();
  // Element references are given up only through destructField, and that needs _destruct set.
  refs->_destruct = true;
  refs->destructField(b_);
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

TEST_F(MemoryRefFieldTest, ShallowCopySharesTheElementsInANewBlock) {
  struct Case {
    bool releaseOnCopy;
    bool destinationBlock;
  };
  // _releaseOnCopy decides whether the block the destination held before is freed. The last case
  // has no such block.
  const Case cases[] = {{true, true}, {false, true}, {true, false}};
  for (const Case& c : cases) {
    igMemoryRefMetaField* ref = objectBlock(b_, {1, 2});
    ref->_releaseOnCopy = c.releaseOnCopy;
    void* old = nullptr;
    if (c.destinationBlock) {
      // The destination starts with one element and the source has two, so reading element 1 of
      // the copy shows that the size comes from the source.
      ASSERT_EQ(ref->allocateMemory(pool_->get(), a_, 1), 0);
      old = block(a_);
    }
    ref->copyField(a_, b_, igMetaField::kCopyShallow);
    void* copy = block(a_);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, block(b_));
    EXPECT_EQ(element(copy, 0), element(block(b_), 0));
    // A shallow copy points at the same objects, and each block holds its own reference to them.
    EXPECT_EQ(element(copy, 1)->getRefCount(), 2);
    if (c.destinationBlock) {
      EXPECT_EQ(pool_->get()->lastFreed == old, c.releaseOnCopy);
    }
    // Without _releaseOnCopy the copy only overwrites the pointer, so the old block is the test's
    // to free.
    if (old && !c.releaseOnCopy) pool_->get()->free(old);
    ref->_destruct = true;
    ref->destructField(a_);
    ref->destructField(b_);
    EXPECT_EQ(igLiveTargets(), liveAtStart_);
  }
}

TEST_F(MemoryRefFieldTest, CopiesAndResetsDuplicateIntoTheNamedPool) {
  igScopedTestPool user0(256 * 1024, "User0Test", kIGMemoryPoolHandleUser0);
  igMemoryRefMetaField* ref = field(ints());
  ASSERT_EQ(ref->allocateMemory(pool_->get(), b_, 2), 0);
  // b_'s block serves both as the copy source and as the field's default, so one block feeds the
  // copies and the reset.
  ref->setDefaultMemory(block(b_));
  for (const char* name : {"User0", "NoSuchPool"}) {
    ref->setPoolName(name);
    const bool named = std::strcmp(name, "User0") == 0;
    for (int method : {igMetaField::kCopyShallow, igMetaField::kCopyDeep}) {
      ref->copyField(a_, b_, method);
      EXPECT_EQ(user0.owns(block(a_)), named) << name << " method " << method;
      // An unknown pool name falls back to the test's pool instead of failing.
      EXPECT_EQ(pool_->owns(block(a_)), !named);
    }
    ref->resetFromDefault(a_);
    EXPECT_EQ(user0.owns(block(a_)), named) << name;
    void* last = block(a_);
    ref->_destruct = true;
    ref->destructField(a_);
    EXPECT_EQ(named ? user0->lastFreed : pool_->get()->lastFreed, last) << "freed to the pool that owns it";
  }
  // The default is the very block b_ holds, so it is detached before destructField frees that
  // block.
  ref->setDefaultMemory(nullptr);
  ref->destructField(b_);
}

TEST_F(MemoryRefFieldTest, DeepCopyCopiesTheElements) {
  igMemoryRefMetaField* ref = objectBlock(b_, {1, 2});
  ref->copyField(a_, b_, igMetaField::kCopyDeep);
  void* copy = block(a_);
  ASSERT_NE(copy, nullptr);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(element(copy, i), element(block(b_), i));
    EXPECT_EQ(static_cast<igRefTestTarget*>(element(copy, i))->_value, i + 1);
    EXPECT_EQ(element(copy, i)->getRefCount(), 1);
  }
  // Two sources and two copies are alive at once, and each has a single owner.
  EXPECT_EQ(igLiveTargets(), liveAtStart_ + 4);
  // The deep comparison looks at the elements' values, while the exact one tells the two blocks
  // apart.
  EXPECT_TRUE(ref->isAlikeDeep(a_, b_));
  EXPECT_FALSE(ref->isAlikeExactly(a_, b_));
  ref->_destruct = true;
  ref->destructField(a_);
  ref->destructField(b_);
  EXPECT_EQ(igLiveTargets(), liveAtStart_);

  // Nested blocks are duplicated, not shared.
  igMemoryRefMetaField* nested = field(igMemoryRefMetaField::getClassTypeInstance());
  ASSERT_EQ(nested->allocateMemory(pool_->get(), b_, 1), 0);
  // Eight bytes hold the seven letters and the terminating zero, so the string comparison also
  // shows that the whole inner block was copied.
  void* inner = pool_->get()->malloc(8);
  std::memcpy(inner, "abcdefg", 8);
  static_cast<void**>(block(b_))[0] = inner;
  nested->copyField(a_, b_, igMetaField::kCopyDeep);
  void* innerCopy = static_cast<void**>(block(a_))[0];
  EXPECT_NE(innerCopy, inner);
  EXPECT_STREQ(static_cast<char*>(innerCopy), "abcdefg");
}

TEST_F(MemoryRefFieldTest, CopyingABlockOntoItselfKeepsIt) {
  igMemoryRefMetaField* ref = objectBlock(a_, {1});
  b_->_slot[0] = block(a_);  // a byte copy shares the block
  ref->copyField(a_, b_, igMetaField::kCopyShallow);
  // Source and destination are the same block here. Releasing the destination's block first would
  // free the source before it was read, so both copies must leave the block and its element's
  // count as they were.
  ref->copyField(a_, b_, igMetaField::kCopyDeep);
  EXPECT_EQ(block(a_), block(b_));
  EXPECT_EQ(element(block(a_), 0)->getRefCount(), 1);
  // Only one holder may destruct the shared block.
  b_->_slot[0] = nullptr;
  ref->_destruct = true;
  ref->destructField(a_);
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

TEST_F(MemoryRefFieldTest, ResetReplacesTheBlockByACopyOfTheDefault) {
  igMemoryRefMetaField* ref = field(ints());
  int* fallback = static_cast<int*>(pool_->get()->malloc(8));
  fallback[0] = 4;
  fallback[1] = 5;
  ref->setDefaultMemory(fallback);
  ASSERT_EQ(ref->allocateMemory(pool_->get(), a_, 1), 0);
  void* held = block(a_);
  // resetField follows the field's reset method, which is to do nothing here; resetFromDefault
  // replaces the block regardless.
  EXPECT_EQ(ref->_resetMethod, igMetaField::kResetNothing);
  ref->resetField(a_);
  EXPECT_EQ(block(a_), held) << "the class's reset leaves the block alone";
  ref->resetFromDefault(a_);
  EXPECT_EQ(pool_->get()->lastFreed, held);
  ASSERT_NE(block(a_), fallback);
  EXPECT_EQ(static_cast<int*>(block(a_))[1], 5);
  // A holder sharing the default block does not free it.
  pool_->get()->free(block(a_));
  a_->_slot[0] = fallback;
  ref->resetFromDefault(a_);
  // Freeing the default along with the holder's old value would leave later resets copying from
  // freed memory.
  EXPECT_NE(pool_->get()->lastFreed, static_cast<void*>(fallback));
  // The holder has its own copy again, so these are two different blocks and both need freeing.
  pool_->get()->free(block(a_));
  pool_->get()->free(fallback);
}

TEST_F(MemoryRefFieldTest, ComparisonsByKind) {
  igMemoryRefMetaField* bytes = field(ints());
  struct Case {
    std::vector<int> a;
    std::vector<int> b;
    bool shallow;
  };
  const Case cases[] = {{{1, 2}, {1, 2}, true}, {{1, 2}, {1, 3}, false}, {{1, 2}, {1, 2, 3}, false}, {{}, {1}, false}};
  for (const Case& c : cases) {
    for (auto [holder, values] : {std::pair{a_, &c.a}, std::pair{b_, &c.b}}) {
      // Clears the pointer freed in the previous round. An empty value list then stays a null
      // block, because the loop skips the allocation.
      holder->_slot[0] = nullptr;
      if (values->empty()) continue;
      bytes->allocateMemory(pool_->get(), holder, static_cast<int>(values->size()));
      std::memcpy(block(holder), values->data(), values->size() * 4);
    }
    EXPECT_EQ(bytes->isAlikeShallow(a_, b_), c.shallow);
    EXPECT_EQ(bytes->isAlikeDeep(a_, b_), c.shallow) << "non-object elements compare by bytes";
    // Even equal contents lie in two separate blocks, so the exact comparison fails in every case.
    EXPECT_FALSE(bytes->isAlikeExactly(a_, b_));
    igFree(block(a_));
    igFree(block(b_));
  }
  a_->_slot[0] = b_->_slot[0] = nullptr;
  // Two missing blocks count as alike, whereas a missing block and a present one do not.
  EXPECT_TRUE(bytes->isAlikeShallow(a_, b_));

  igMemoryRefMetaField* refs = objectBlock(a_, {1, 2});
  objectBlock(b_, {1, 3});
  EXPECT_FALSE(refs->isAlikeDeep(a_, b_));
  // The second elements differ as 2 and 3. Making both 2 is enough for a deep match, though they
  // remain separate objects.
  static_cast<igRefTestTarget*>(element(block(b_), 1))->_value = 2;
  EXPECT_TRUE(refs->isAlikeDeep(a_, b_));
  refs->_destruct = true;
  refs->destructField(a_);
  refs->destructField(b_);
  EXPECT_EQ(igLiveTargets(), liveAtStart_);
}

TEST_F(MemoryRefFieldTest, CollectingAddsEachBlockOnce) {
  igTestDirectory directory;
  igMemoryRefMetaField* refs = objectBlock(a_, {1});
  refs->_alignmentType = 2;
  // The result is the index of the new entry, or -1 when nothing was added: for a block already
  // present, a null slot or a field that is not persistent.
  EXPECT_EQ(refs->collectReferences(a_, directory.get()), 0);
  EXPECT_EQ(refs->collectReferences(a_, directory.get()), -1) << "already present";
  ASSERT_EQ(directory.count(), 1);
  igMemoryDirEntry* added = directory.memoryEntry(0);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->_ref, block(a_));
  EXPECT_EQ(added->_memType, objects());
  EXPECT_EQ(added->_alignmentTypeIndex, 2);
  EXPECT_TRUE(added->_refCounted);
  EXPECT_EQ(added->_memSize, static_cast<int>(igGetSize(block(a_))));
  refs->_refCounted = false;
  EXPECT_EQ(refs->collectReferences(b_, directory.get()), -1) << "no block";
  refs->_persistent = false;
  EXPECT_EQ(refs->collectReferences(a_, directory.get()), -1);
  // Counting must be on again before the destruct, or the element's reference would not be
  // released.
  refs->_refCounted = true;
  refs->_destruct = true;
  refs->destructField(a_);

  igMemoryRefMetaField* nested = field(igMemoryRefMetaField::getClassTypeInstance());
  ASSERT_EQ(nested->allocateMemory(pool_->get(), b_, 2), 0);
  void* inner = pool_->get()->malloc(4);
  static_cast<void**>(block(b_))[1] = inner;
  const int outer = nested->collectReferences(b_, directory.get());
  // The earlier entry, the outer block and the one inner block make 3; the outer block's other
  // slot adds none. The index returned is the outer block's, so the inner entry is looked up by
  // address.
  ASSERT_EQ(directory.count(), 3);
  EXPECT_EQ(directory.entry(outer)->_ref, block(b_));
  igMemoryDirEntry* innerEntry = static_cast<igMemoryDirEntry*>(directory->findEntry(inner));
  ASSERT_NE(innerEntry, nullptr);
  EXPECT_EQ(innerEntry->_memType, igCharMetaField::getClassTypeInstance()) << "inner blocks are bytes";

  // Uses slot 1, because b_'s slot 0 still holds the nested block.
  igMemoryRefMetaField* texts = field(igStringMetaField::getClassTypeInstance(), 1);
  ASSERT_EQ(texts->allocateMemory(pool_->get(), b_, 2), 0);
  alignas(4) static const char kText[] = "stat";
  static_cast<igStringRef*>(block(b_, 1))[0].set(kText);
  EXPECT_EQ(directory.get()->getEntry(texts->collectReferences(b_, directory.get()))->_ref, block(b_, 1));
  EXPECT_EQ(directory.strings().size(), 2u) << "every element string enters the string table";
}

TEST_F(MemoryRefFieldTest, ReadingTakesMemoryEntriesAndTheirElementType) {
  igTestDirectory directory;
  void* stored = pool_->get()->malloc(16);
  igRefTestTarget* object = igNewTarget(pool_->get(), 1);
  const int32_t zero = directory.add(igDirEntry::kObjectRef, object);
  const int32_t one = directory.add(igDirEntry::kMemoryRef, stored, igFloatMetaField::getClassTypeInstance());
  // Adding the second entry may shift the first. If the memory entry lands at or before the
  // object's index, the object has moved up by one: both reporting 0 means it is now at 1.
  const int32_t objectIndex = one <= zero ? zero + 1 : zero;

  igMemoryRefMetaField* untyped = field(nullptr);
  EXPECT_EQ(untyped->readField(a_, &one, directory.get(), false), 4);
  EXPECT_EQ(block(a_), stored);
  // A field without an element type takes over the type stored in the directory entry, so reading
  // changes the field as well as the holder.
  EXPECT_EQ(untyped->_memType, igFloatMetaField::getClassTypeInstance());

  igMemoryRefMetaField* typed = field(ints());
  typed->readField(a_, &one, directory.get(), false);
  EXPECT_EQ(typed->_memType, ints()) << "a typed field keeps its type";

  igCapturedReports reports;
  typed->readField(a_, &objectIndex, directory.get(), false);
  EXPECT_EQ(block(a_), nullptr) << "an object entry is no block";
  EXPECT_EQ(reports.errorCount(), 1);
  object->release();
  pool_->get()->free(stored);
}

TEST_F(MemoryRefFieldTest, InitializingElementsStaysInsideTheBlock) {
  igMemoryRefMetaField* untyped = field(nullptr);
  // With neither an element type nor a block there is nothing to initialize, and the result is 1.
  EXPECT_EQ(untyped->initializeElements(a_, 1), 1);
  igMemoryRefMetaField* ref = field(igUnsignedCharMetaField::getClassTypeInstance());
  ASSERT_EQ(ref->allocateMemory(pool_->get(), a_, 4), 0);
  std::memset(block(a_), 0x55, 4);
  // The request for 1000 elements is cut to the 4 the block has room for. The 0x55 fill makes the
  // zeroing visible.
  EXPECT_EQ(ref->initializeElements(a_, 1000), 0);
  EXPECT_TRUE(allZero(block(a_), 4));
  pool_->get()->free(block(a_));
}

TEST_F(MemoryRefFieldTest, PrintingWithADepthDumpsTheObjectElements) {
  igMemoryRefMetaField* refs = objectBlock(a_, {8});
  ::testing::internal::CaptureStdout();
  // Depth 0 prints only the block's address, so the line can be compared whole. Depth 1 goes on
  // into the elements and shows their values.
  refs->printField(a_, 0, "");
  const std::string flat = ::testing::internal::GetCapturedStdout();
  char expected[64];
  std::snprintf(expected, sizeof expected, "_slot = 0x%x\n", static_cast<unsigned int>(reinterpret_cast<uintptr_t>(block(a_))));
  EXPECT_EQ(flat, expected);
  ::testing::internal::CaptureStdout();
  refs->printField(a_, 1, "");
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("_value = 8"), std::string::npos);
  refs->_destruct = true;
  refs->destructField(a_);
}

TEST_F(MemoryRefFieldTest, RowsOfBlocksWriteReadAndWalkEveryBlock) {
  igTestDirectory directory;
  auto* two = igMakeArrayDescriptor<igMemoryRefArrayMetaField>(0, 2);
  fields_.push_back(two);
  two->_memType = objects();
  EXPECT_EQ(two->getSize(), 8);
  void* first = pool_->get()->malloc(4);
  void* second = pool_->get()->malloc(4);
  igRefTestTarget* inside = igNewTarget(pool_->get(), 1);
  std::memcpy(first, &inside, 4);
  std::memset(second, 0, 4);
  // The blocks enter the directory in the opposite order to the slots, so the words written are
  // checked against each block's looked-up index and not against its position in the row.
  directory.add(igDirEntry::kMemoryRef, second);
  directory.add(igDirEntry::kMemoryRef, first);
  a_->_slot[0] = first;
  a_->_slot[1] = second;
  int32_t words[2];
  EXPECT_EQ(two->writeField(a_, words, directory.get(), false), 8);
  EXPECT_EQ(words[0], directory->findEntry(first)->_index);
  EXPECT_EQ(words[1], directory->findEntry(second)->_index);
  // b_ now points at the same two blocks as a_. They are freed once at the end, directly through
  // the pool, and neither holder is destructed.
  EXPECT_EQ(two->readField(b_, words, directory.get(), false), 8);
  EXPECT_EQ(block(b_, 0), first);
  EXPECT_EQ(block(b_, 1), second);
  int visits = 0;
  two->traverseReferences(a_, [](igObject*, igMetaField* field, void* data) {
    // Only calls that come with a field are counted. The second block's single element is null and
    // adds no visit.
    if (field) ++*static_cast<int*>(data);
    return 0;
  }, &visits);
  EXPECT_EQ(visits, 1) << "the one object of the first block";
  inside->release();
  pool_->get()->free(first);
  pool_->get()->free(second);
}

}  // namespace
}  // namespace Gap::Core::testing
