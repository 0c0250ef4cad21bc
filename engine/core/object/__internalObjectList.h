// The internal list that holds one reference on each object it stores: a
// class's meta fields, the Core's meta objects, the field type instances.
#pragma once

#include "engine/core/object/__internalNonRefCountedObjectList.h"

namespace Gap::Core {

class __internalObjectList : public __internalNonRefCountedObjectList {
  IG_DECLARE_BOOTSTRAP_META(__internalObjectList)

 public:
  __internalObjectList() = default;
  explicit __internalObjectList(PoolAware tag) : __internalNonRefCountedObjectList(tag) {}
  // The copy retains each copied element.
  __internalObjectList(const __internalObjectList& source);

  void destroyWithoutMeta() override;
  // A block read from a file holds a count on each of its objects: those
  // past the count (all of them when the count does not fit) are released.
  void userPostRead() override;

  // Retains the object (if set) and appends it; answers its index, or -1
  // (nothing retained) when the block cannot grow.
  int appendRetained(igObject* object);
  // Retains the new object before releasing the old one.
  void set(int index, igObject* object);
  // Shrinking releases the dropped elements, the highest index first.
  bool setCount(int n);
};

static_assert(sizeof(__internalObjectList) == 16, "no members of its own");

}  // namespace Gap::Core
