// Binary heaps keyed by floats, carried as reflected data: the values are the
// data list's elements, the float key of each in `_keyList`, kept in step,
// and `_heapType` chooses a maximum- or a minimum-heap.
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {
class igMetaEnum;
}  // namespace Gap::Core

namespace Gap::Utils {

enum IG_FLOAT_BINARY_HEAP_TYPE : int {
  IG_FLOAT_BINARY_HEAP_MAX = 0,
  IG_FLOAT_BINARY_HEAP_MIN = 1,
};

// The enumeration, built on the first call and kept.
Core::igMetaEnum* getMetaEnum_IG_FLOAT_BINARY_HEAP_TYPE();

// Abstract: the meta object creates only the value-typed heaps.
class igFloatBinaryHeap : public Core::igDataList {
  IG_DECLARE_META(igFloatBinaryHeap)

 public:
  // Answers 1 when the first float orders before the second by the
  // comparison's rule, else 0 (0 when either is not a number).
  using CompareFunction = int (*)(float a, float b);

  // --- Virtual operation after igDataList's ------------------------------
  // The number of entries.
  virtual int getCount();

  // Filled once the class has registered: less-than, then greater-than.
  static CompareFunction _compareFunctions[2];

  // Reflected fields after igDataList's: one key per entry (constructed),
  // and the heap's kind.
  Core::igFloatList* _keyList;
  IG_FLOAT_BINARY_HEAP_TYPE _heapType;
};

// Heaps of objects (abstract).
class igFloatObjectBinaryHeap : public igFloatBinaryHeap {
  IG_DECLARE_META(igFloatObjectBinaryHeap)
};

// Values: 32-bit signed ints.
class igFloatIntBinaryHeap : public igFloatBinaryHeap {
  IG_DECLARE_META(igFloatIntBinaryHeap)
};

// Values: 32-bit unsigned ints.
class igFloatUnsignedIntBinaryHeap : public igFloatBinaryHeap {
  IG_DECLARE_META(igFloatUnsignedIntBinaryHeap)
};

}  // namespace Gap::Utils
