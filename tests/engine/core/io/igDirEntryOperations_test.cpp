// The per-entry operations of object and memory entries, driven directly on
// an igIGBFile set up by hand: allocating, sharing, counting, copying out of
// and into the memory section and finishing blocks, in both byte orders,
// with sizes and indices outside the file's tables failing cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igObjectDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igMetaObjectList.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringRefPool.h"
#include "tests/engine/core/io/igIGBReadTestSupport.h"
#include "tests/engine/core/io/igIGBWriteTestSupport.h"

namespace Gap::Core::testing {

namespace {

// adopt() takes over the reference that the creation gave, without adding one, so the object goes
// together with the pointer unless something else holds it.
template <class T>
igSmartPointer<T> make() {
  igSmartPointer<T> object;
  object.adopt(T::instantiateFromPool(nullptr));
  return object;
}

// Sets up by hand the tables that a real read would fill from the file. The entries refer to them
// by index, so the positions given in SetUp() are what the cases below count on.
class DirEntryOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartIGBReadModel();
    file_ = make<igIGBFile>();
    // Field types of the file: 0 shorts, 1 object references, 2 unknown.
    types_ = igMetaFieldList::instantiateFromPool(nullptr);
    types_->append(igShortMetaField::getClassTypeInstance());
    types_->append(igObjectRefMetaField::getClassTypeInstance());
    // A null in the table is a type the file lists but the program lacks. It differs from index 3,
    // which lies past the table, and both have to fail.
    types_->append(nullptr);
    file_->_metaFieldListInFile = types_;
    // Alignments of the file: 0 is 128, 1 is 4.
    alignments_ = igIntList::instantiateFromPool(nullptr);
    // The count is set first so that the two values can be written straight into the list's data.
    alignments_->setCount(2, igIntList::kElementSize);
    static_cast<int32_t*>(alignments_->getData())[0] = 128;
    static_cast<int32_t*>(alignments_->getData())[1] = 4;
    file_->_alignmentListInFile = alignments_;
    // Classes of the file: 0 is the test node.
    classes_ = igMetaObjectList::instantiateFromPool(nullptr);
    classes_->append(igIGBTestNode::getClassMeta());
    file_->_metaObjectListInFile = classes_;
  }
  void TearDown() override {
    // The slots' blocks belong to the test.
    for (int i = 0; i < file_->getCount(); ++i) {
      igDirEntry* entry = file_->getEntry(i);
      // The block is freed before clearRef() drops the pointer to it. Objects are not freed here;
      // for their entries clearRef() is enough.
      if (entry && entry->isOfType(igMemoryDirEntry::getClassMeta()) && entry->_ref) igFree(entry->_ref);
      if (entry) entry->clearRef();
    }
    // The lists belong to the test, so the file's pointers are cleared before the lists are
    // released and file_ itself goes later without them.
    file_->_metaFieldListInFile = nullptr;
    file_->_alignmentListInFile = nullptr;
    file_->_metaObjectListInFile = nullptr;
    types_->release();
    alignments_->release();
    classes_->release();
  }

  // A memory entry in a new slot of the file.
  igMemoryDirEntry* addBlockEntry(int size, int typeIndex, int alignmentIndex = -1, int poolHandle = -1) {
    auto entry = make<igMemoryDirEntry>();
    entry->_memSize = size;
    entry->_memTypeIndex = typeIndex;
    entry->_alignmentTypeIndex = alignmentIndex;
    entry->_memoryPoolHandle = poolHandle;
    // The count before the append is the slot the entry is about to get, so index and slot agree.
    entry->_index = file_->getCount();
    file_->append(entry.get());
    // The local pointer gives up its reference on return; the entry lives on because the file
    // holds it.
    return entry.get();
  }

  // A class index of -1 makes the entry look for its class by name, and "NoMeta" is the name for
  // having none.
  igObjectDirEntry* addObjectEntry(int classIndex, const char* className = "NoMeta") {
    auto entry = make<igObjectDirEntry>();
    entry->_typeMetaIndex = classIndex;
    entry->_typeMetaName.adopt(igInternShared(className));
    entry->_index = file_->getCount();
    file_->append(entry.get());
    return entry.get();
  }

  igSmartPointer<igIGBFile> file_;
  igMetaFieldList* types_ = nullptr;
  igIntList* alignments_ = nullptr;
  igMetaObjectList* classes_ = nullptr;
};

TEST_F(DirEntryOperationsTest, MemoryBlocksAreAllocatedAsTheFileAsksOrFailCleanly) {
  struct Case {
    const char* what;
    int size, typeIndex, alignmentIndex, poolHandle;
    int result;
    int alignment;  // of the block when allocated
  };
  // A result of 0 is success and 1 a failure that also marks the file as critically failed. Sizes
  // are judged against the memory section of 100 bytes set below, so 200 fails before any memory
  // is taken.
  const Case cases[] = {
      {"an alignment from the file's table", 40, 0, 0, -1, 0, 128},
      {"an alignment of 4 uses the plain allocation", 6, 0, 1, -1, 0, 4},
      {"the element type's alignment", 8, 0, -1, -1, 0, 2},
      {"handle 7 is the file's data pool", 8, 0, -1, 7, 0, 2},
      {"an empty block allocates nothing", 0, 0, -1, -1, 0, 0},
      {"a block larger than the memory section", 200, 0, -1, -1, 1, 0},
      {"a negative size", -4, 0, -1, -1, 1, 0},
      {"an alignment past the table", 8, 0, 2, -1, 1, 0},
      {"a field type past the table", 8, 3, -1, -1, 1, 0},
      {"a field type the program does not know", 8, 2, -1, -1, 1, 0},
  };
  file_->_memoryRefBufferSize = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one file, so the mark of a failed case has to be removed before the next
    // one.
    file_->_hasCriticalFailure = false;
    igMemoryDirEntry* entry = addBlockEntry(c.size, c.typeIndex, c.alignmentIndex, c.poolHandle);
    EXPECT_EQ(entry->allocateRef(file_.get()), c.result);
    EXPECT_EQ(file_->_hasCriticalFailure, c.result != 0);
    // Failures and the empty block both leave no memory. Leaving here also keeps the check below
    // from dividing by an alignment of 0.
    if (c.result != 0 || c.size == 0) {
      EXPECT_EQ(entry->_ref, nullptr);
      continue;
    }
    ASSERT_NE(entry->_ref, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(entry->_ref) % c.alignment, 0u);
    const std::string zeros(c.size, '\0');
    EXPECT_EQ(std::string(static_cast<char*>(entry->_ref), c.size), zeros) << "no stale bytes";
  }
}

TEST_F(DirEntryOperationsTest, HandlesMinusOneAndSevenBothAllocateInTheFilesDataPool) {
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleTemporary);
  ASSERT_NE(pool, nullptr);
  // Another pool than the default one is made the data pool, so a block found in it cannot have
  // got there by way of the default handle.
  file_->_dataMemoryPool = pool;
  file_->_memoryRefBufferSize = 64;
  for (int handle : {-1, kIGMemoryPoolHandleDefault}) {
    igMemoryDirEntry* entry = addBlockEntry(16, 0, -1, handle);
    ASSERT_EQ(entry->allocateRef(file_.get()), 0);
    EXPECT_TRUE(pool->contains(entry->_ref)) << "handle " << handle;
  }
}

// The second entry starts equal to the first and is changed in one recorded field. A difference in
// that field alone must keep the two apart.
TEST_F(DirEntryOperationsTest, MemoryEntriesShareOnlyWhenEveryRecordedFieldIsEqual) {
  struct Case {
    const char* what;
    void (*change)(igMemoryDirEntry*);
    bool shared;
  };
  const Case cases[] = {
      {"all equal", [](igMemoryDirEntry*) {}, true},
      {"another size", [](igMemoryDirEntry* e) { e->_memSize = 12; }, false},
      {"another element type", [](igMemoryDirEntry* e) { e->_memTypeIndex = 1; }, false},
      {"counted differently", [](igMemoryDirEntry* e) { e->_refCounted = false; }, false},
      {"another pool", [](igMemoryDirEntry* e) { e->_memoryPoolHandle = 44; }, false},
      {"another alignment", [](igMemoryDirEntry* e) { e->_alignmentTypeIndex = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh file for each case, since an entry registered by an earlier case could be found in
    // place of this one's first.
    igSmartPointer<igIGBFile> file = make<igIGBFile>();
    auto first = make<igMemoryDirEntry>();
    auto second = make<igMemoryDirEntry>();
    for (igMemoryDirEntry* e : {first.get(), second.get()}) {
      e->_memSize = 8;
      e->_memTypeIndex = 0;
    }
    c.change(second.get());
    // The first entry finds nothing to share and gets itself back; from then on the file knows it.
    EXPECT_EQ(first->findSharedEntry(file.get()), first.get());
    // An arbitrary index, set so that the -1 expected below shows that the search resets it,
    // whether or not an entry is shared.
    second->_index = 5;
    EXPECT_EQ(second->findSharedEntry(file.get()), c.shared ? first.get() : second.get());
    EXPECT_EQ(second->_index, -1);
  }
}

TEST_F(DirEntryOperationsTest, ObjectEntriesShareOnlyWithTheSameClassNameAndPool) {
  struct Case {
    const char* what;
    const char* name;
    int poolHandle;
    bool otherClass;
    bool shared;
  };
  const Case cases[] = {
      {"all equal", "n", -1, false, true},
      {"another name", "m", -1, false, false},
      {"no name against a name", nullptr, -1, false, false},
      {"another pool", "n", 44, false, false},
      {"another class", "n", -1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    igSmartPointer<igIGBFile> file = make<igIGBFile>();
    auto first = make<igObjectDirEntry>();
    auto second = make<igObjectDirEntry>();
    // The first entry keeps the default pool handle, which the cases match with -1 and miss with
    // 44.
    first->setName("n");
    first->setTypeMeta(igIGBTestNode::getClassMeta());
    second->setName(c.name);
    second->_memoryPoolHandle = c.poolHandle;
    second->setTypeMeta(c.otherClass ? igIGBMatchBase::getClassMeta() : igIGBTestNode::getClassMeta());
    EXPECT_EQ(first->findSharedEntry(file.get()), first.get());
    EXPECT_EQ(second->findSharedEntry(file.get()), c.shared ? first.get() : second.get());
  }
  // No name and the empty name are the same name.
  igSmartPointer<igIGBFile> file = make<igIGBFile>();
  auto unnamed = make<igObjectDirEntry>();
  auto empty = make<igObjectDirEntry>();
  // The unnamed entry has no name at all while this one has an empty text; the second search must
  // still return the first entry.
  empty->setName("");
  EXPECT_EQ(unnamed->findSharedEntry(file.get()), unnamed.get());
  EXPECT_EQ(empty->findSharedEntry(file.get()), unnamed.get());
}

// An entry without a class is accepted and leaves its slot empty, while an index past the class
// table is a failure. Both give no object, so the result and the mark on the file tell them apart.
TEST_F(DirEntryOperationsTest, ObjectEntriesCreateTheirObjectOrLeaveTheSlotEmpty) {
  struct Case {
    const char* what;
    int classIndex;
    const char* className;
    int result;
    igMetaObject* made;
  };
  const Case cases[] = {
      {"a class of the file", 0, "NoMeta", 0, igIGBTestNode::getClassMeta()},
      {"a class by name", -1, "igIGBMatchBase", 0, igIGBMatchBase::getClassMeta()},
      {"no class at all", -1, "NoMeta", 0, nullptr},
      {"a class index past the file's classes", 1, "NoMeta", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    file_->_hasCriticalFailure = false;
    igObjectDirEntry* entry = addObjectEntry(c.classIndex, c.className);
    EXPECT_EQ(entry->allocateRef(file_.get()), c.result);
    EXPECT_EQ(file_->_hasCriticalFailure, c.result != 0);
    igObject* object = entry->getObject();
    if (!c.made) {
      EXPECT_EQ(object, nullptr);
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getMeta(), c.made);
    // The entry records the class it resolved, also when that was found by name and not through
    // the file's table.
    EXPECT_EQ(entry->_typeMeta, c.made);
    EXPECT_EQ(object->getRefCount(), 1) << "only the slot holds it";
  }
}

// Sizes go up to the next multiple of 4, so 10 counts as 12 and 13 as 16. An empty block adds no
// bytes but is still counted as a block.
TEST_F(DirEntryOperationsTest, CountingForWriteAddsEachBlockRoundedUpToFour) {
  struct Case {
    int size;
    int counted;
  };
  const Case cases[] = {{0, 0}, {1, 4}, {4, 4}, {10, 12}, {13, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Starting values other than 0 show that the entry adds to the totals and does not replace
    // them; they are set again in each pass because the file is shared.
    file_->_memoryRefCount = 2;
    file_->_memoryRefBufferSize = 8;
    auto entry = make<igMemoryDirEntry>();
    entry->_memSize = c.size;
    entry->countForWrite(file_.get());
    EXPECT_EQ(file_->_memoryRefCount, 3);
    EXPECT_EQ(file_->_memoryRefBufferSize, 8 + c.counted);
  }
}

TEST_F(DirEntryOperationsTest, CountingAnObjectEntersItsClassAndRecord) {
  // An empty class list takes the place of the prepared one, so the class has to be entered by the
  // counting itself.
  file_->_metaObjectListInFile = igMetaObjectList::instantiateFromPool(nullptr);
  auto node = make<igIGBTestNode>();
  auto entry = make<igObjectDirEntry>();
  entry->setRef(node.get());
  file_->_objectBufferSize = 16;
  file_->_objectCount = 1;
  entry->countForWrite(file_.get());
  ASSERT_GE(entry->_typeMetaIndex, 0);
  EXPECT_EQ(file_->_metaObjectListInFile->get(entry->_typeMetaIndex), igIGBTestNode::getClassMeta());
  // Position 0 would mean that the class was entered before its ancestors.
  EXPECT_GT(entry->_typeMetaIndex, 0) << "its ancestors come first";
  EXPECT_EQ(file_->_objectBufferSize, 16 + node->getRecordSize());
  EXPECT_EQ(file_->_objectCount, 2);
  // This list is the test's own and is released here; the prepared one goes back so that
  // TearDown() finds the file as SetUp() left it.
  file_->_metaObjectListInFile->release();
  file_->_metaObjectListInFile = classes_;
  entry->clearRef();
}

// The memory section of a file of byte blocks of the given sizes, read by
// the reader (whose memory step copies each block with its entry's
// readRefMemory); the blocks read, none when the read fails.
std::vector<std::string> readByteBlocks(const std::string& section, const std::vector<int>& sizes, bool swap) {
  igIGBBuilder file;
  // The type index comes from the builder, which lists the character type under its name, so the
  // blocks are plain bytes with nothing to swap.
  for (int size : sizes) file.addMemoryEntry(size, file.typeIndexOf("igCharMetaField"));
  file.memory = section;
  int result = 0;
  igSmartPointer<igIGBFile> directory;
  directory.adopt(igReadIGBBytes(file.bytes(swap), &result));
  std::vector<std::string> blocks;
  if (result < 0) return blocks;
  // Each block is copied with the size it was declared with, and the memory is freed afterwards
  // because the caller owns the blocks that were read.
  for (int i = 0; i < directory->getEntryCount(); ++i)
    blocks.emplace_back(static_cast<char*>(directory->getRef(i)), sizes[i]);
  for (int i = 0; i < directory->getEntryCount(); ++i) igFree(directory->getRef(i));
  return blocks;
}

TEST(MemorySectionReadTest, BlocksStartAtMultiplesOfFourOrFailPastTheSection) {
  igStartIGBReadModel();
  struct Case {
    const char* what;
    std::string section;
    std::vector<int> sizes;
    std::vector<std::string> blocks;
  };
  // A block starts at the next multiple of 4 after the previous one. With sizes 4, 3 and 1 the
  // blocks start at 0, 4 and 8, and the last lies past the 8 bytes although the sizes add up to 8.
  // The length 16 is given explicitly because the text contains zero bytes.
  const Case cases[] = {
      {"a block of 10 is followed 2 bytes later", std::string("abcdefghij\0\0klmn", 16), {10, 4},
       {"abcdefghij", "klmn"}},
      {"a block ending the section", "abcdefgh", {4, 4}, {"abcd", "efgh"}},
      {"bytes no block accounts for", "abcdefgh", {4}, {"abcd"}},
      {"a block past the section", "abcdefgh", {4, 8}, {}},
      {"padding past the section", "abcdefgh", {4, 3, 1}, {}},
  };
  for (bool swap : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (swap ? ", other byte order" : ""));
      EXPECT_EQ(readByteBlocks(c.section, c.sizes, swap), c.blocks);
    }
}

TEST_F(DirEntryOperationsTest, FinishingABlockSwapsPlainElementsOfTheOtherByteOrder) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    file_->_endianSwap = swap;
    file_->_memoryRefBufferSize = 64;
    igMemoryDirEntry* entry = addBlockEntry(6, 0);
    ASSERT_EQ(entry->allocateRef(file_.get()), 0);
    // Values whose two bytes differ, so a missing or a doubled swap would show. -2 covers the
    // sign.
    const int16_t values[] = {0x0102, -2, 0x7F00};
    int16_t stored[3];
    // Writes the elements as a file of the chosen byte order would hold them; after readRefData()
    // they must be in the program's own order.
    for (int i = 0; i < 3; ++i) igIGBFile::storeShort(&stored[i], values[i], swap);
    std::memcpy(entry->_ref, stored, sizeof stored);
    entry->readRefData(file_.get());
    EXPECT_FALSE(file_->_hasCriticalFailure);
    EXPECT_EQ(std::memcmp(entry->_ref, values, sizeof values), 0);
    EXPECT_EQ(entry->_memType, igShortMetaField::getClassTypeInstance());
  }
}

// The block comes from the file as 4-byte directory indices and is finished into pointers. -1 is
// the null reference, and 9999 and -7 lie outside the directory and become null as well, without
// reading past it.
TEST_F(DirEntryOperationsTest, FinishingABlockOfReferencesTakesObjectsOfTheDirectoryOnly) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    file_->_endianSwap = swap;
    file_->_memoryRefBufferSize = 64;
    igObjectDirEntry* objectEntry = addObjectEntry(0);
    ASSERT_EQ(objectEntry->allocateRef(file_.get()), 0);
    igMemoryDirEntry* entry = addBlockEntry(16, 1);
    // Tells the entry not to count its references, although the field type normally does.
    entry->_refCounted = false;
    ASSERT_EQ(entry->allocateRef(file_.get()), 0);
    // The object's own index is used and not a fixed 0, because the entries of the first pass are
    // still in the file during the second.
    const int32_t indices[] = {objectEntry->_index, -1, 9999, -7};
    for (int i = 0; i < 4; ++i) igIGBFile::storeWord(static_cast<char*>(entry->_ref) + 4 * i, indices[i], swap);
    entry->readRefData(file_.get());
    auto** refs = static_cast<igObject**>(entry->_ref);
    EXPECT_EQ(refs[0], objectEntry->getObject());
    EXPECT_EQ(refs[1], nullptr);
    EXPECT_EQ(refs[2], nullptr) << "an index outside the directory is no reference";
    EXPECT_EQ(refs[3], nullptr);
    EXPECT_EQ(objectEntry->getObject()->getRefCount(), 1) << "an uncounted block takes no count";
    // The type instance is shared by the whole program. If the setting for this one block stayed
    // on it, later fields of the type would go uncounted.
    EXPECT_TRUE(static_cast<igObjectRefMetaField*>(igObjectRefMetaField::getClassTypeInstance())->_refCounted)
        << "the type's own setting is restored";
    std::memset(entry->_ref, 0, 16);
  }
}

TEST_F(DirEntryOperationsTest, FinishingABlockOfAnUnknownTypeFails) {
  // A type unknown to the program, one past the table and one below it. The blocks are never
  // allocated, so the failure has to come from the type.
  for (int typeIndex : {2, 3, -1}) {
    SCOPED_TRACE(typeIndex);
    file_->_hasCriticalFailure = false;
    igMemoryDirEntry* entry = addBlockEntry(4, typeIndex);
    entry->readRefData(file_.get());
    EXPECT_TRUE(file_->_hasCriticalFailure);
  }
}

// Writing a block of shorts in the other byte order stores them swapped and
// leaves them in memory as they were, also as the last block of the file.
TEST(DirEntryWriteTest, SwappedBlocksAreWrittenSwappedAndLeftAsTheyWere) {
  igStartIGBReadModel();
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "other byte order" : "own byte order");
    igSmartPointer<igIGBFile> file = make<igIGBFile>();
    file->_endianSwap = swap;
    file->_sharingState = false;
    const int16_t values[] = {0x0102, -2, 0x7F00, 5};
    auto* block = static_cast<int16_t*>(igMalloc(sizeof values));
    std::memcpy(block, values, sizeof values);
    ASSERT_GE(file->addMemoryEntry(nullptr, block, igShortMetaField::getClassTypeInstance(), -1), 0);
    int result = 0;
    const std::string bytes = igWriteIGBBytes(file.get(), &result);
    ASSERT_GT(result, 0);
    // The writer may not leave the caller's block in the file's byte order, as the program goes on
    // using it.
    EXPECT_EQ(std::memcmp(block, values, sizeof values), 0) << "memory is unchanged by writing";
    // The header is made of 4-byte words in the file's byte order, so the size of the memory
    // section is loaded with the same swap setting.
    const int area = igIGBFile::loadWord(bytes.data() + 4 * igIGBFile::kMemoryRefBufferSizeWord, swap);
    // Four shorts take 8 bytes. This check and the next keep the pointer below inside the written
    // bytes.
    ASSERT_GE(area, 8);
    ASSERT_GE(static_cast<int>(bytes.size()), area);
    // The memory section is the last one.
    const char* written = bytes.data() + bytes.size() - area;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(igIGBFile::loadShort(written + 2 * i, swap), values[i]);
    // The entry lets go of the block before it is freed, so the file holds no pointer to freed
    // memory when it is destroyed.
    file->getEntry(0)->clearRef();
    igFree(block);
  }
}

}  // namespace

}  // namespace Gap::Core::testing
