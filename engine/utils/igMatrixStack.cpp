/*
 * Implements a matrix stack on top of a growable data list, where the top is the element at
 * `_count - 1`. Pushes grow the list first and write afterwards, so a failed growth stores
 * nothing. The combined push operations copy the top and then multiply the copy in place, which
 * leaves the earlier entry intact for a later pop.
 */
#include "engine/utils/igMatrixStack.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/utils/igStacks.h"

namespace Gap::Utils {

using namespace Core;
using Math::igMatrix44f;

IG_FIELDS(igMatrixStack) = {
    IG_INHERITED(igMemoryRefMetaField, _data).element<Math::igMatrix44fMetaField>(),
};
IG_DEFINE_META(igMatrixStack, igDataList, .fields = &igMatrixStack::_fields)

void igMatrixStack::trimMemory() { trimToCount(kElementSize); }

void igMatrixStack::push(const igMatrix44f& m) {
  const int i = detail::igStackGrowByOne(this, kElementSize);
  if (i >= 0) element(i) = m;
}

bool igMatrixStack::pushCopyOfTop() {
  if (_count <= 0) return false;
  const int i = detail::igStackGrowByOne(this, kElementSize);
  if (i < 0) return false;
  // Both elements are addressed through `_data` after the growth, so they refer to the block as it
  // is now.
  element(i) = element(i - 1);
  return true;
}

void igMatrixStack::duplicateTop() { pushCopyOfTop(); }

void igMatrixStack::pop(igMatrix44f& result) {
  if (_count <= 0) return;
  --_count;
  // The lowered count is the old top's index: with three entries it becomes 2, and element 2 is
  // copied out.
  result = element(_count);
}

void igMatrixStack::getTop(igMatrix44f& result) const { result = element(_count - 1); }

void igMatrixStack::preMultiplyTop(const igMatrix44f& m) { igMatrix44f::preMultiply(element(_count - 1), m); }

void igMatrixStack::multiplyTop(const igMatrix44f& m) {
  igMatrix44f& top = element(_count - 1);
  igMatrix44f::multiply(top, top, m);
}

int igMatrixStack::pushAndPreMultiply(const igMatrix44f& m) {
  const int previous = _count;
  if (previous <= 0)
    push(m);
  else if (pushCopyOfTop())
    preMultiplyTop(m);
  return previous;
}

int igMatrixStack::pushAndMultiply(const igMatrix44f& m) {
  const int previous = _count;
  if (previous <= 0)
    push(m);
  else if (pushCopyOfTop())
    multiplyTop(m);
  return previous;
}

}  // namespace Gap::Utils
