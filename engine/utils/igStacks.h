// Typed stacks: growable data lists used last in, first out. Element 0 is
// the bottom and element `_count` - 1 the top; the `_data` block holds the
// elements back to back in the stack's own pool and grows by doubling, so a
// stack pushed and popped every frame reallocates only while it deepens.
#pragma once

#include <cstdint>

#include "engine/core/object/igDataList.h"

namespace Gap::Utils {

namespace detail {
// Makes room for one more element: the index of the new top, or -1 (the
// stack unchanged) when the block cannot grow.
int igStackGrowByOne(Core::igDataList* stack, int elementSize);
}  // namespace detail

// The operations shared by the stacks of plain values of type T. A pop of
// an empty stack does nothing; `top` requires a non-empty stack.
template <class T>
class igValueStack : public Core::igDataList {
 public:
  static constexpr int kElementSize = sizeof(T);

  // Gives spare capacity back; an empty stack frees its block.
  void trimMemory() override { trimToCount(kElementSize); }

  void push(T value) {
    const int i = detail::igStackGrowByOne(this, kElementSize);
    if (i >= 0) element(i) = value;
  }
  // The removed element stays in the block.
  void pop() {
    if (_count > 0) --_count;
  }
  T top() const { return element(_count - 1); }

 protected:
  T& element(int i) const { return static_cast<T*>(_data)[i]; }
};

class igIntStack : public igValueStack<int32_t> {
  IG_DECLARE_META(igIntStack)
};

class igUnsignedCharStack : public igValueStack<uint8_t> {
  IG_DECLARE_META(igUnsignedCharStack)
};

class igDoubleStack : public igValueStack<double> {
  IG_DECLARE_META(igDoubleStack)
};

class igUnsignedLongStack : public igValueStack<uint64_t> {
  IG_DECLARE_META(igUnsignedLongStack)
};

// Times in nanoseconds, for the traversals.
class igLongStack : public igValueStack<int64_t> {
  IG_DECLARE_META(igLongStack)
};

static_assert(sizeof(igIntStack) == 20 && sizeof(igLongStack) == 20, "no members beyond igDataList's");

}  // namespace Gap::Utils
