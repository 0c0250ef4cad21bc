// A stack of 4 x 4 matrices: the rendering context's projection, model-view,
// texture and view stacks and the intersection traversal's accumulated
// transform. Products follow the engine's row-vector convention (A x B
// applies A first).
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Utils {

class igMatrixStack : public Core::igDataList {
  IG_DECLARE_META(igMatrixStack)

 public:
  static constexpr int kElementSize = sizeof(Math::igMatrix44f);

  // Gives spare capacity back; an empty stack frees its block.
  void trimMemory() override;

  void push(const Math::igMatrix44f& m);
  // Pushes a copy of the top; nothing on an empty stack.
  void duplicateTop();
  // Removes the top and copies it into `result`; on an empty stack nothing
  // happens and `result` is left as it is.
  void pop(Math::igMatrix44f& result);
  // Replaces the top; an empty stack gets m as its only element. Inline,
  // as is the top's pointer: the context's every draw replaces and reads a
  // top.
  void setTop(const Math::igMatrix44f& m) {
    if (_count <= 0)
      push(m);
    else
      element(_count - 1) = m;
  }
  // The operations below require a non-empty stack.
  void getTop(Math::igMatrix44f& result) const;
  Math::igMatrix44f* getTopPointer() const { return &element(_count - 1); }
  // top = m x top.
  void preMultiplyTop(const Math::igMatrix44f& m);
  // top = top x m.
  void multiplyTop(const Math::igMatrix44f& m);

  // Push m x top (m applied before the accumulated transform); an empty
  // stack gets m alone. Answers the previous count, the index of the new
  // top.
  int pushAndPreMultiply(const Math::igMatrix44f& m);
  // Push top x m; an empty stack gets m alone. Answers the previous count.
  int pushAndMultiply(const Math::igMatrix44f& m);

 private:
  Math::igMatrix44f& element(int i) const { return static_cast<Math::igMatrix44f*>(_data)[i]; }
  // A copy of the top pushed; false when the stack is empty or cannot grow.
  bool pushCopyOfTop();
};

static_assert(sizeof(igMatrixStack) == 20, "no members beyond igDataList's");

}  // namespace Gap::Utils
