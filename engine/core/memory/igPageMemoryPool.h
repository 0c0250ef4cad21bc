// A pool that serves every request with whole 4096-byte pages taken straight
// from the system memory manager and writes no header anywhere: the extent of
// each block is kept in a page map outside the block, two bits per page, so
// that a block's size is known from its address alone.
#pragma once

#include <cstdint>

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

class igPageMemoryPool : public igMemoryPool {
  IG_DECLARE_META(igPageMemoryPool)

 public:
  static constexpr unsigned int kPageSize = 4096;
  // memoryOperation's size for a free request.
  static constexpr unsigned int kFreeRequest = 0xFFFFFFFFu;
  // One page-map table per 128 MB of address space; one word per 64 KB.
  static constexpr int kDirectorySize = 32;
  static constexpr int kWordsPerTable = 2048;
  static constexpr int kPagesPerWord = 16;

  igPageMemoryPool() = default;

  void userDestruct() override;
  void destroyWithoutMeta() override;
  void userReset(bool fresh) override;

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

  int setRawMemoryForPool(void* raw, unsigned int size, bool isCorvaneMemory) override;
  bool hasFixedCapacity() override;
  unsigned int reset() override;
  bool isGetSizeSupported() override;
  unsigned int getSize(void* ptr) override;
  unsigned int getLargestAvailable() override;
  void printOutstandingAllocations() override;
  void dumpMemory(int unitSize, int unitsPerLine, int addressDigits, const char* fileName) override;
  bool contains(void* address) override;

  // Operations of this kind.
  virtual unsigned int getAllocatedPageBytes();
  // Frees with size kFreeRequest, allocates for a null block, else resizes.
  virtual void* memoryOperation(void* block, unsigned int size, unsigned int alignment);
  virtual bool isBlockStart(void* address);
  // Sets or clears the start mark of the first page and the end mark of the
  // last page of [address, address + size). 0 done, 1 no memory for the map.
  virtual int markBlock(void* address, unsigned int size, bool on);
  // Bytes of the block that starts at the address; 0 when none starts there.
  virtual unsigned int getBlockSize(void* address);

 private:
  void* operate(void* block, uint64_t size, unsigned int alignment, bool release);
  void* allocateOrResize(void* block, uint64_t size, unsigned int alignment);
  void* freeBlock(void* block);
  void* takePages(unsigned int size, unsigned int alignment);
  void* resizePages(void* block, unsigned int size, unsigned int oldSize);
  void returnPages(uintptr_t address, unsigned int size);
  void countPages(unsigned int size, bool isAllocation);
  uint32_t* pageMapWord(uintptr_t address, bool create);
  void dropPageMaps();

  uint32_t* _pageMaps[kDirectorySize] = {};
};

}  // namespace Gap::Core
