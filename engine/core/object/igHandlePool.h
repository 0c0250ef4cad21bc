// The reflected shape of a data list of records addressed by 16-bit
// handles, with a list of the free handles. Derived classes name the record
// type of `_data` in their own copy of that field and define how handles are
// taken and given back.
#pragma once

#include "engine/core/object/igDataList.h"

namespace Gap::Core {

class igUnsignedShortList;

class igHandlePool : public igDataList {
  IG_DECLARE_META(igHandlePool)

 public:
  // Reflected field, after igDataList's: created with the pool.
  igUnsignedShortList* _freeList;
};

static_assert(sizeof(igHandlePool) == 24, "igDataList and the free list");

}  // namespace Gap::Core
