// Decoding contexts of Keyflow streams, pooled by rounded bone count: a
// count n is served by the size class of n rounded up to a multiple of the
// granularity (a power of two). A class lends its contexts in order; those
// before its free index are lent out.
#pragma once

#include "engine/core/object/igPointerListList.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Sg {

class igKeyflowContextPool : public Core::igObject {
  IG_DECLARE_META(igKeyflowContextPool)

 public:
  // Bytes of a context for `boneCount` bones; 0 when that is not a 32-bit size.
  static unsigned int getContextSize(unsigned int boneCount);

  // The size class that serves `boneCount` bones (negative counts as 0).
  unsigned int getSizeClass(int boneCount) const;
  // A context for at least `boneCount` bones, grown when all of its class
  // are lent; null when no memory is left.
  void* acquireContext(int boneCount);
  // Gives a lent context back: it swaps places with the last lent one of its
  // class. A context that was not lent for that count is ignored.
  void releaseContext(void* context, int boneCount);
  // Makes the size class of `boneCount` hold `count` contexts (freeing the
  // ones beyond, but never one that is lent).
  void reserveContexts(int boneCount, int count);
  // Reads the pool settings of registry section "SG": keys
  // keyflowContextPool<n> reserve contexts for n bones, then
  // keyflowPoolGranularity sets the granularity.
  void configure();

  // Frees every context.
  void userDestruct() override;
  // Reads the settings (also when the pool is created).
  void userReset(bool fresh) override;

  // Reflected fields, all run-time.
  // Per size class, its contexts.
  Core::igPointerListList* _poolList;
  // Per size class, its bone count.
  Core::igUnsignedIntList* _boneCountList;
  // Per size class, how many of its contexts are lent.
  Core::igUnsignedIntList* _freeIndexList;
  int _poolGranularity;

 private:
  // Index of the size class, added when `add` and absent; -1 when absent
  // (or it cannot be added).
  int findClass(unsigned int sizeClass, bool add);
  Core::igPointerList* contextsOf(int index) const;
  unsigned int* freeIndexOf(int index) const;
};

}  // namespace Gap::Sg
