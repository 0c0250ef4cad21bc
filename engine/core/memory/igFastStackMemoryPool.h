// The cheapest pool: one fixed range and a top pointer that only moves up.
// No block records, no lock, no statistics; free does nothing and memory comes
// back only all at once, through reset.
#pragma once

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

class igFastStackMemoryPool : public igMemoryPool {
  IG_DECLARE_META(igFastStackMemoryPool)

 public:
  igFastStackMemoryPool() = default;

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
  unsigned int getLargestAvailable() override;
  unsigned int getAvailable() override;
  unsigned int getNetAllocated() override;
  unsigned int getNetAllocatedWithOverhead() override;
  void addToMemoryMap(igMemoryMap* map) override;

  // Reflected field after igMemoryPool's.
  unsigned int _stackPtr = 0;

 private:
  void* allocate(unsigned int size, unsigned int alignment);
  int allocateMultiple(int count, const unsigned int* sizes, void** out, const unsigned int* alignments);
};

}  // namespace Gap::Core
