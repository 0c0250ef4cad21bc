// What the tests of the reference fields and the data lists share: the
// object model with these classes registered, test pools (also in a named
// slot of the main context), a stand-in for a file's directory, a target
// class whose live instances are counted, and a holder class whose slots
// stand-alone descriptors work on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igMemoryDirEntry.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/core/memory/igTestMemoryPool.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

namespace Gap::Core::testing {

// The object model with the reference fields, the data lists and the test
// classes below registered.
void igStartReferenceModel();

// An active test pool of its own (registered in the pool table); with a
// handle, it also stands in that slot of the main context until destroyed.
class igScopedTestPool {
 public:
  explicit igScopedTestPool(unsigned int size = 1024 * 1024, const char* name = "RefTest", int handle = -1);
  ~igScopedTestPool();
  igScopedTestPool(const igScopedTestPool&) = delete;
  igScopedTestPool& operator=(const igScopedTestPool&) = delete;

  igTestMemoryPool* operator->() const { return _pool; }
  igTestMemoryPool* get() const { return _pool; }
  bool owns(void* block) const { return block && igGetPoolOfPointer(block) == _pool; }

 private:
  igTestMemoryPool* _pool;
  int _handle;
  igMemoryPool* _previous = nullptr;
};

// A directory of the file layer for the fields to write into and read from,
// released at the end; entries added here go to their sorted places, as in a
// directory built for writing.
class igTestDirectory {
 public:
  igTestDirectory();
  ~igTestDirectory();
  igTestDirectory(const igTestDirectory&) = delete;
  igTestDirectory& operator=(const igTestDirectory&) = delete;

  igDirectory* get() const { return _directory; }
  igDirectory* operator->() const { return _directory; }
  // An entry of the kind (igDirEntry::RefType) for the reference, as a file
  // read would hold it (object entries are plain entries here: they take no
  // count); a memory entry records `memType`. Answers its index.
  int add(int refType, void* ref, igMetaField* memType = nullptr);
  int count() const { return _directory->getEntryCount(); }
  igDirEntry* entry(int index) const { return _directory->getEntry(index); }
  // The memory entry at the index, or null for another kind.
  igMemoryDirEntry* memoryEntry(int index) const;
  // The texts of the string table, in table order.
  std::vector<std::string> strings() const;

 private:
  igDirectory* _directory;
};

// Counted by its meta object's instance count.
class igRefTestTarget : public igObject {
  IG_DECLARE_META(igRefTestTarget)

 public:
  int _value;
};

// Four pointer slots that no registered field describes, for stand-alone
// descriptors (offset igRefTestSlots::slotOffset(i)); created zeroed.
class igRefTestSlots : public igObject {
  IG_DECLARE_META(igRefTestSlots)

 public:
  static igRefTestSlots* create(igMemoryPool* pool);
  static int slotOffset(int index);
  void* _slot[4];
};

// Collects the reports made while it lives (instead of printing them).
class igCapturedReports {
 public:
  igCapturedReports();
  ~igCapturedReports();
  igCapturedReports(const igCapturedReports&) = delete;
  igCapturedReports& operator=(const igCapturedReports&) = delete;

  int errorCount() const;
  static std::vector<std::string>& texts();
  // Every text collected, each ended by a new line.
  static std::string joinedTexts();
};

// Live instances of igRefTestTarget.
int igLiveTargets();
igRefTestTarget* igNewTarget(igMemoryPool* pool, int value);

// A descriptor of class T as field setups make them once the Core runs
// (through its class, in the MetaData pool), set up at the given slot; the
// caller releases it.
template <class T>
T* igMakeDescriptor(int slot, const char* name = "_slot") {
  T* field = T::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleMetaData));
  field->setup(name, nullptr, igRefTestSlots::slotOffset(slot), nullptr);
  field->completeSetup();
  return field;
}
// The same for the array kinds, with `num` references.
template <class T>
T* igMakeArrayDescriptor(int slot, int num, const char* name = "_slot") {
  T* field = T::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleMetaData));
  field->_num = num;
  field->setup(name, nullptr, igRefTestSlots::slotOffset(slot), nullptr);
  field->completeSetup();
  return field;
}

// Two holders (a_, b_) in a scoped test pool, and the descriptors a test
// made (fields_), released again at the end.
class igTwoHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igStartReferenceModel();
    pool_ = std::make_unique<igScopedTestPool>();
    liveAtStart_ = igLiveTargets();
    a_ = igRefTestSlots::create(pool_->get());
    b_ = igRefTestSlots::create(pool_->get());
  }
  void TearDown() override {
    for (igMetaField* field : fields_) field->release();
    a_->release();
    b_->release();
    pool_.reset();
  }

  std::unique_ptr<igScopedTestPool> pool_;
  int liveAtStart_ = 0;
  igRefTestSlots* a_ = nullptr;
  igRefTestSlots* b_ = nullptr;
  std::vector<igMetaField*> fields_;
};

}  // namespace Gap::Core::testing
