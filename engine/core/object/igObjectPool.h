// A pool of reusable objects of one class: an object list whose first
// `_freeIndex` elements are in use and whose others wait to be handed out.
// The pool holds each object's only counted reference: a caller takes an
// object with acquire and gives it back with release instead of releasing
// it. The pool only grows; its objects live until the pool is destroyed.
#pragma once

#include "engine/core/object/igObjectList.h"

namespace Gap::Core {

class igObjectPool : public igObjectList {
  IG_DECLARE_META(igObjectPool)

 public:
  // A number of objects in use read from a file must lie within the pool.
  void userPostRead() override;

  // The next free object, after growing the pool by `_capabilityIncrease`
  // fresh instances of the class when every object is in use; null when no
  // object could be made.
  igObject* acquire(igMetaObject* meta) {
    if (_freeIndex >= _count) resize(_count + _capabilityIncrease, meta);
    return _freeIndex < _count ? get(_freeIndex++) : nullptr;
  }
  // Grows the pool to n objects, each new one a fresh instance of the class
  // created in the pool's own memory pool. A smaller n releases the free
  // objects beyond it; objects in use are never dropped.
  void resize(int n, igMetaObject* meta);
  // Gives an object in use back (reset first when `_resetMode`); it swaps
  // places with the last object in use, so the objects in use stay in front.
  // An object that is not in use in this pool is ignored.
  void release(igObject* object);
  // Gives every object back (reset first when `_resetMode`).
  void releaseAll();
  // The pool's own reference is still released with release().
  using igObject::release;

  // Reflected fields, after igObjectList's.
  int _freeIndex;
  int _capabilityIncrease;
  bool _resetMode;
};

static_assert(sizeof(igObjectPool) == 32, "igObjectList and three fields");

}  // namespace Gap::Core
