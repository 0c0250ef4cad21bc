// A pool for memory that must not carry headers (video memory, the volatile
// memory the platform lends): one fixed range described by an outside list of
// memory descriptors, one word per block in address order. Blocks of any size
// and alignment go where a fragmentation cost is lowest; free neighbours merge
// on free. No lock and no size limit; allocations are counted.
#pragma once

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

class igMemoryDescriptorList;

class igBlockMemoryPool : public igMemoryPool {
  IG_DECLARE_META(igBlockMemoryPool)

 public:
  igBlockMemoryPool() = default;

  void userDestruct() override;
  void destroyWithoutMeta() override;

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
  bool contains(void* address) override;
  void addToMemoryMap(igMemoryMap* map) override;

  // Index of the descriptor whose block starts at the address, or -1.
  int findDescriptor(void* address);
  // r·r − c·c − (r − b − c)² in unsigned 32-bit arithmetic: grows with the
  // free block's size and with free space left on both sides of the block.
  static unsigned int placementCost(unsigned int r, unsigned int b, unsigned int c);

  // Reflected field after igMemoryPool's.
  igMemoryDescriptorList* _descriptors = nullptr;

 private:
  igMemoryDescriptorList* descriptors();
  void dropDescriptors();
  void resetDescriptors();
  void count(unsigned int size, bool isAllocation);
  // Frees descriptor i and merges it with free neighbours; answers the merged
  // index and the freed block's offset inside the merged block.
  int releaseDescriptor(int index, unsigned int* offset);
  void splitDescriptor(int index, unsigned int size, unsigned int offset);
  unsigned int sumSizes(bool inUse, unsigned int extraPerBlock);
};

}  // namespace Gap::Core
