// A pool that cuts one fixed range into equal elements and keeps one bit per
// element outside the range. Every request takes one whole element (or, for
// mallocMultiple, a run of consecutive ones), searched next-fit from the
// element taken last. No lock, no statistics, no size limit.
#pragma once

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

class igFixedSizeMemoryPool : public igMemoryPool {
  IG_DECLARE_META(igFixedSizeMemoryPool)

 public:
  igFixedSizeMemoryPool() = default;

  void* malloc(unsigned int size) override;
  void* mallocAligned(unsigned int size, unsigned int alignment) override;
  void* calloc(unsigned int count, unsigned int size) override;
  void* callocAligned(unsigned int count, unsigned int size, unsigned int alignment) override;
  void* realloc(void* ptr, unsigned int size) override;
  void* reallocAligned(void* ptr, unsigned int size, unsigned int alignment) override;
  void* mallocElement() override;
  int mallocMultiple(int count, const unsigned int* sizes, void** out) override;
  int mallocMultipleAligned(int count, const unsigned int* sizes, void** out,
                            const unsigned int* alignments) override;
  void freeMultiple(int count, void** ptrs) override;
  void free(void* ptr) override;

  void activate() override;
  void deactivate() override;
  unsigned int reset() override;
  bool isGetSizeSupported() override;
  unsigned int getSize(void* ptr) override;
  unsigned int getLargestAvailable() override;
  unsigned int getAvailable() override;
  unsigned int getNetAllocated() override;
  unsigned int getNetAllocatedWithOverhead() override;

  // Reflected fields after igMemoryPool's.
  unsigned int _offset = 0;
  unsigned int _numBits = 0;
  // Bit i (byte i / 8, bit i mod 8) set: element i in use; _numBits / 8 + 1 bytes.
  unsigned char* _bitArray = nullptr;
  unsigned int _lastAlloced = 0;

 private:
  bool hasElements() const;
  bool isUsed(unsigned int index) const;
  void setUsed(unsigned int index, bool used);
  uintptr_t elementAddress(unsigned int index) const;
  unsigned int usedCount() const;
  // Next-fit search for a free element whose address, advanced to a multiple
  // of the alignment, leaves room for the size; marks it. Null when none.
  void* takeElement(unsigned int size, unsigned int alignment);
  int takeRun(int count, const unsigned int* sizes, void** out, const unsigned int* alignments);
};

}  // namespace Gap::Core
