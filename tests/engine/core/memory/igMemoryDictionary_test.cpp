// The memory dictionary as an engine class: its reflected fields, its entry
// list made and dropped with it (through its meta object once the Core runs,
// from raw memory before), and the alias pool's owner records through a
// dictionary made by the Core.
#include "engine/core/memory/igMemoryDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igRegistry.h"
#include "tests/engine/core/memory/igPoolKindTestSupport.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"
#include "tests/engine/core/services/igRegistryTestSupport.h"

namespace Gap::Core {
namespace {

// The tests use the non-tracked pool, whose net size before and after a test shows whether a
// dictionary gave back all it took.
class MemoryDictionaryClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::igStartObjectModel();
    pool = igGetNonTrackedMemoryPool();
    ASSERT_NE(pool, nullptr);
  }

  igMemoryPool* pool = nullptr;
};

TEST_F(MemoryDictionaryClassTest, FieldsAreReflectedInOrder) {
  igMetaObject* meta = igMemoryDictionary::getClassMeta();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->getName(), "igMemoryDictionary");
  // Inherited fields come first in the meta object, so the dictionary's own four begin at this
  // index.
  const int first = igMetaObject::getObjectFieldCount();
  struct Case {
    const char* name;
    igMetaObject* kind;
    int offset;
    bool persistent;
  };
  // The offsets rest on a 4-byte pointer: _memoryEntries is at 16 and _cachedIndex follows at 20.
  // That last field is the one not marked persistent.
  const Case cases[] = {
      {"_capacity", igIntMetaField::getClassMeta(), 8, true},
      {"_count", igIntMetaField::getClassMeta(), 12, true},
      {"_memoryEntries", igObjectRefMetaField::getClassMeta(), 16, true},
      {"_cachedIndex", igIntMetaField::getClassMeta(), 20, false},
  };
  ASSERT_EQ(meta->getMetaFieldCount(), first + 4);
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    igMetaField* field = meta->getMetaField(first + i);
    EXPECT_STREQ(field->getFieldName(), c.name);
    EXPECT_EQ(field->getMeta(), c.kind) << c.name;
    EXPECT_EQ(field->_offset, c.offset) << c.name;
    EXPECT_EQ(field->_persistent, c.persistent) << c.name;
  }
  auto* entries = static_cast<igObjectRefMetaField*>(meta->getMetaField(first + 2));
  // The field names the list class, and its construct and reference-count flags tie the list to
  // the dictionary: made with it and released with it.
  EXPECT_EQ(entries->_metaObject, igUnsignedIntListNoClean::getClassMeta());
  EXPECT_TRUE(entries->_construct);
  EXPECT_TRUE(entries->_refCounted);
}

// Made through the meta object or, before the Core runs, from raw memory:
// either way the list comes with the dictionary, in its pool, and goes with
// it, table included.
TEST_F(MemoryDictionaryClassTest, TheEntryListComesAndGoesWithTheDictionary) {
  for (const bool coreRuns : {true, false}) {
    SCOPED_TRACE(coreRuns ? "through the meta object" : "before the Core runs");
    std::unique_ptr<testing::igBeforeCoreRuns> beforeCore;
    // Lives for one pass of the loop, so the dictionary is made, used and released in the same
    // state of the Core.
    if (!coreRuns) beforeCore = std::make_unique<testing::igBeforeCoreRuns>();
    // Read after the switch of the Core's state, so that anything the switch might allocate is not
    // taken for part of the dictionary.
    const unsigned int netBefore = pool->getNetAllocated();
    igMemoryDictionary* dictionary = igMemoryDictionary::instantiateFromPool(pool);
    ASSERT_NE(dictionary, nullptr);
    igUnsignedIntListNoClean* list = dictionary->_memoryEntries;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRefCount(), 1);
    EXPECT_EQ(igGetPoolOfPointer(list), pool);
    EXPECT_EQ(dictionary->getEntryWordCount(), 0);

    // An entry takes two words, so a capacity of 4 gives a list of 8. allocate fills the list that
    // came with the dictionary and does not replace it.
    dictionary->setCapacity(4);
    dictionary->allocate();
    EXPECT_EQ(dictionary->_memoryEntries, list);
    EXPECT_EQ(list->getCount(), 8);
    EXPECT_EQ(igGetPoolOfPointer(list->getData()), pool);
    EXPECT_EQ(dictionary->insert(4, 1), 0);
    EXPECT_EQ(dictionary->getEntries()[0], 4u);

    // The list outlives the dictionary only by a reference of its own.
    list->addRef();
    dictionary->release();
    EXPECT_EQ(list->getRefCount(), 1);
    list->release();
    EXPECT_EQ(pool->getNetAllocated(), netBefore);
  }
}

// A crowded insertion moves the pairs into a new list and drops the old one.
TEST_F(MemoryDictionaryClassTest, GrowingReplacesTheList) {
  const unsigned int netBefore = pool->getNetAllocated();
  igMemoryDictionary* dictionary = igMemoryDictionary::instantiateFromPool(pool);
  ASSERT_NE(dictionary, nullptr);
  dictionary->setCapacity(4);
  dictionary->allocate();
  igUnsignedIntListNoClean* old = dictionary->_memoryEntries;
  // The reference keeps the old list alive, so the new one cannot get the same address and the
  // comparison below means something. It also allows the check that the dictionary let go of its
  // own reference.
  old->addRef();
  ASSERT_EQ(dictionary->insert(4, 1), 0);
  ASSERT_EQ(dictionary->insert(8, 2), 0);
  // Three pairs are too many for a capacity of 4. The dictionary changes to a list of 16 words,
  // room for 8 pairs, of the same class.
  ASSERT_EQ(dictionary->insert(12, 3), 0);
  EXPECT_NE(dictionary->_memoryEntries, old);
  EXPECT_EQ(dictionary->_memoryEntries->getMeta(), igUnsignedIntListNoClean::_Meta);
  EXPECT_EQ(dictionary->getEntryWordCount(), 16);
  EXPECT_EQ(old->getRefCount(), 1);
  old->release();
  dictionary->release();
  EXPECT_EQ(pool->getNetAllocated(), netBefore);
}

TEST_F(MemoryDictionaryClassTest, CapacityComesFromTheCoreRegistry) {
  testing::igStartRegistryModel();
  igCoreState* state = igCoreState::getInstance();
  igRegistry* previous = state->_registry;
  igRegistry* registry = igRegistry::instantiateFromPool(pool);
  ASSERT_NE(registry, nullptr);
  registry->setIntValue(2, "memoryDictionarySize", 16);
  // The registry has to be in place before the first block is added, because the dictionary is
  // created at that moment and reads its capacity from there. Dropping the current dictionary
  // first forces that creation.
  state->_registry = registry;
  igSetMemoryDictionary(nullptr);
  int block = 0;
  // Just the address of block serves as the key. The 16 from the registry becomes the capacity,
  // and with two words for an entry the table has 32.
  ASSERT_EQ(igAddToMemoryDictionary(&block, pool), 0);
  igMemoryDictionary* dictionary = igGetMemoryDictionary();
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(dictionary->getCapacity(), 16);
  EXPECT_EQ(dictionary->getEntryWordCount(), 32);
  // Drops the dictionary sized for this test, so that the next use makes a new one from the
  // restored registry.
  igSetMemoryDictionary(nullptr);
  state->_registry = previous;
  registry->release();
}

// The alias pool records the owners of blocks that its target cannot mark in
// the process-wide dictionary, here one the Core creates.
TEST_F(MemoryDictionaryClassTest, AnAliasPoolRecordsItsBlocksThroughTheDictionary) {
  igSetMemoryDictionary(nullptr);
  testing::igAlignedBuffer buffer(4096);
  // Built by hand and not through its class, so the end of the test has to destruct it, unregister
  // it and free its memory in separate steps.
  auto* target = new (std::size_t{0}) igBlockMemoryPool();
  target->resetToDefaults();
  target->setName("Blocks");
  igMemoryPool::registerPool(target);
  target->setRawMemoryForPool(buffer.data(), 4096, false);
  target->activate();
  igAliasMemoryPool* alias = igAliasMemoryPool::instantiateFromPool(pool);
  ASSERT_NE(alias, nullptr);
  alias->setName("Alias");
  // The alias has no range of its own here: its blocks come from the target, which is therefore
  // set up and activated first.
  alias->setAliasedMemoryPool(target);
  alias->activate();

  // The first block recorded brings the dictionary into being, since the test began by dropping
  // it. It is an object of the dictionary class in the non-tracked pool.
  void* block = alias->malloc(100);
  ASSERT_NE(block, nullptr);
  igMemoryDictionary* dictionary = igGetMemoryDictionary();
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(dictionary->getMeta(), igMemoryDictionary::_Meta);
  EXPECT_EQ(igGetPoolOfPointer(dictionary), igGetNonTrackedMemoryPool());
  EXPECT_EQ(dictionary->getCount(), 1);
  igMemoryPool* owner = nullptr;
  // A lookup returns 0 when it finds the address and 1 when it does not. The owner on record is
  // the alias, although the memory lies in the target's range.
  EXPECT_EQ(igLookUpMemoryDictionary(block, &owner), 0);
  EXPECT_EQ(owner, alias);
  EXPECT_EQ(igFindPoolOfPointer(block), alias);
  // Freeing through the alias does both parts: the record leaves the dictionary and the block
  // returns to the target, whose net size falls to 0.
  alias->free(block);
  EXPECT_EQ(dictionary->getCount(), 0);
  EXPECT_EQ(igLookUpMemoryDictionary(block, &owner), 1);
  EXPECT_EQ(target->getNetAllocated(), 0u);

  // The alias refers to the target, so it goes first. The buffer is a local declared earlier and
  // outlives both pools.
  alias->release();
  target->userDestruct();
  igMemoryPool::unregisterPool(target);
  igMemoryPool::operator delete(target);
  igSetMemoryDictionary(nullptr);
}

}  // namespace
}  // namespace Gap::Core
