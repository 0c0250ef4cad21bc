// A pool that owns no memory: it stands for a target pool, given directly or
// as a handle looked up in the current pool context at each operation, and
// forwards every request to it, while keeping its own name, index, statistics
// and options and remembering which blocks came through it. Since one handle
// can select different pools as contexts change, the alias keeps a chain: its
// master and one sibling per further target, all under the same name.
#pragma once

#include <cstdint>

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

class igAliasMemoryPool : public igMemoryPool {
  // instantiateFromPool: a new alias in the pool's memory (registered, one
  // reference for the caller), or null when the pool has no memory for it;
  // built through the class's meta object once the Core runs.
  IG_DECLARE_META(igAliasMemoryPool)

 public:
  // memoryOperation's size for a free request.
  static constexpr unsigned int kFreeRequest = 0xFFFFFFFFu;
  // The rank before the target is known.
  static constexpr int kRankUnknown = 0xFFFF;

  // The caller's annotation of a tracked operation, passed on unchanged.
  struct Tracking {
    const char* group;
    const char* annotation;
    const char* file;
    int line;
    unsigned int categoryMask;
    int depth;
  };

  igAliasMemoryPool() = default;

  void userDestruct() override;
  void destroyWithoutMeta() override;
  void userReset(bool fresh) override;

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
  void* mallocFromSystem(unsigned int size) override;
  void free(void* ptr) override;

  void* mallocElementTracked(const char* group, const char* annotation, const char* file, int line,
                             unsigned int categoryMask, int depth) override;
  void* mallocTracked(unsigned int size, const char* group, const char* annotation, const char* file, int line,
                      unsigned int categoryMask, int depth) override;
  void* mallocAlignedTracked(unsigned int size, unsigned int alignment, const char* group, const char* annotation,
                             const char* file, int line, unsigned int categoryMask, int depth) override;
  void* callocTracked(unsigned int count, unsigned int size, const char* group, const char* annotation,
                      const char* file, int line, unsigned int categoryMask, int depth) override;
  void* callocAlignedTracked(unsigned int count, unsigned int size, unsigned int alignment, const char* group,
                             const char* annotation, const char* file, int line, unsigned int categoryMask,
                             int depth) override;
  void* reallocTracked(void* ptr, unsigned int size, const char* group, const char* annotation, const char* file,
                       int line, unsigned int categoryMask, int depth) override;
  void* reallocAlignedTracked(void* ptr, unsigned int size, unsigned int alignment, const char* group,
                              const char* annotation, const char* file, int line, unsigned int categoryMask,
                              int depth) override;
  char* strdupTracked(const char* text, const char* group, const char* annotation, const char* file, int line,
                      unsigned int categoryMask, int depth) override;
  char* strdupAlignedTracked(const char* text, unsigned int alignment, const char* group, const char* annotation,
                             const char* file, int line, unsigned int categoryMask, int depth) override;
  int mallocMultipleTracked(int count, const unsigned int* sizes, void** out, const char* group,
                            const char* annotation, const char* file, int line, unsigned int categoryMask,
                            int depth) override;
  int mallocMultipleAlignedTracked(int count, const unsigned int* sizes, void** out, const unsigned int* alignments,
                                   const char* group, const char* annotation, const char* file, int line,
                                   unsigned int categoryMask, int depth) override;
  void freeMultipleTracked(int count, void** ptrs, const char* group, const char* annotation, const char* file,
                           int line, unsigned int categoryMask, int depth) override;
  void* mallocFromSystemTracked(unsigned int size, const char* group, const char* annotation, const char* file,
                                int line, unsigned int categoryMask, int depth) override;
  void freeTracked(void* ptr, const char* group, const char* annotation, const char* file, int line,
                   unsigned int categoryMask, int depth) override;
  void libraryFreeTracked(void* ptr, const char* group, const char* annotation, const char* file, int line,
                          unsigned int categoryMask, int depth) override;

  void* getRawMemory() override;
  int setRawMemoryForPool(void* raw, unsigned int size, bool isCorvaneMemory) override;
  bool isCorvaneMemory() override;
  bool hasFixedCapacity() override;
  bool isGetSizeSupported() override;
  unsigned int getSize(void* ptr) override;
  void printStatistics(const char* title) override;
  bool contains(void* address) override;
  int changeBlockPool(void* ptr, igMemoryPool* pool) override;
  bool canChangeBlockPool(igMemoryPool* pool) override;
  int getBlockPoolIndex(void* ptr) override;
  void resetToDefaults() override;
  void onPoolUnregistered(igMemoryPool* pool) override;

  // Operations of this kind.
  virtual igMemoryPool* getAliasedMemoryPool();
  virtual void setAliasedMemoryPool(igMemoryPool* pool);
  virtual int getAliasedMemoryPoolHandle();
  virtual void setAliasedMemoryPoolHandle(int handle);
  // Frees with size kFreeRequest, allocates for a null block, else resizes.
  virtual void* memoryOperation(void* block, unsigned int size, unsigned int alignment);
  virtual void* trackedMemoryOperation(void* block, unsigned int size, unsigned int alignment,
                                       const Tracking& tracking);

  // The chain member that stands for the current context's pool of the
  // handle (this alias for a direct target); null when none can be made.
  igAliasMemoryPool* resolve();
  // The chain member whose target is the pool, made when there is none.
  igAliasMemoryPool* getAliasFor(igMemoryPool* pool);
  void computeRank();
  void unlinkChain();

  // Reflected fields after igMemoryPool's.
  igMemoryPool* _aliasedMemoryPool = nullptr;
  int _aliasedMemoryPoolHandle = -1;
  bool _isReassignable = false;
  igAliasMemoryPool* _masterLink = nullptr;
  igAliasMemoryPool* _siblingLink = nullptr;

 private:
  bool isMaster() const { return _masterLink == this; }
  bool isSibling() const { return _masterLink && _masterLink != this; }
  igAliasMemoryPool* chainStart() { return _masterLink ? _masterLink : this; }
  void setTarget(igMemoryPool* pool, bool counted);
  void dropTarget();
  void tearDown();
  igAliasMemoryPool* makeSibling(igMemoryPool* pool);
  igAliasMemoryPool* memberContaining(void* block);
  void recordOwner(void* block);
  void undoOwner(void* block);
  void count(unsigned int size, bool isAllocation);
  void shareStatistics();
  void destroySibling(igAliasMemoryPool* sibling);
  void* operate(void* block, uint64_t size, unsigned int alignment, bool release, const Tracking* tracking);
  void* releaseBlock(void* block, const Tracking* tracking);
  void* allocateOrResize(void* block, unsigned int size, unsigned int alignment, const Tracking* tracking);
  void* trackedCalloc(unsigned int count, unsigned int size, unsigned int alignment, const Tracking& tracking);
  char* trackedStrdup(const char* text, unsigned int alignment, const Tracking& tracking);
};

}  // namespace Gap::Core
