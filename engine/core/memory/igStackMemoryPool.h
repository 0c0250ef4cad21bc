// A pool that carves blocks out of one fixed range by moving a pointer upward.
// Each block has a 4-byte record in a stack that grows down from the end of
// the range: freeing the newest block pops it, freeing an older one only marks
// its record, and marked blocks are popped once everything above them is gone.
// No lock, no statistics, no size limit: memory whose lifetime is nested.
#pragma once

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

class igStackMemoryPool : public igMemoryPool {
  IG_DECLARE_META(igStackMemoryPool)

 public:
  // Record bit 31: freed, but still below a live block.
  static constexpr unsigned int kFreedBit = 0x80000000u;
  static constexpr unsigned int kLengthMask = 0x7FFFFFFFu;

  igStackMemoryPool() = default;

  void* malloc(unsigned int size) override;
  void* mallocAligned(unsigned int size, unsigned int alignment) override;
  void* calloc(unsigned int count, unsigned int size) override;
  void* callocAligned(unsigned int count, unsigned int size, unsigned int alignment) override;
  void* realloc(void* ptr, unsigned int size) override;
  void* reallocAligned(void* ptr, unsigned int size, unsigned int alignment) override;
  int mallocMultiple(int count, const unsigned int* sizes, void** out) override;
  int mallocMultipleAligned(int count, const unsigned int* sizes, void** out,
                            const unsigned int* alignments) override;
  void freeMultiple(int count, void** ptrs) override;
  void free(void* ptr) override;

  void activate() override;
  unsigned int reset() override;
  bool isGetSizeSupported() override;
  unsigned int getSize(void* ptr) override;
  unsigned int getLargestAvailable() override;
  unsigned int getAvailable() override;
  unsigned int getNetAllocated() override;
  unsigned int getNetAllocatedWithOverhead() override;

  // Reflected fields after igMemoryPool's.
  unsigned int _stackPtr = 0;
  unsigned int _nextInt = 0;

 private:
  unsigned int firstRecordSlot() const;
  bool isSetUp() const;
  // Bytes between the top and the record slot, when both lie in the range.
  int room() const;
  unsigned int recordCount() const;
  unsigned int* newestRecord() const;
  void* allocate(unsigned int size, unsigned int alignment, const char* operation);
  void* reallocate(void* ptr, unsigned int size, unsigned int alignment);
  int allocateMultiple(int count, const unsigned int* sizes, void** out, const unsigned int* alignments);
};

}  // namespace Gap::Core
