/*
 * Gives the value stacks their growth step and their registration. A push asks igStackGrowByOne
 * for the index of the new top and writes there, so the template needs no growth code of its own.
 * The macro registers each stack as a child of igDataList.
 */
#include "engine/utils/igStacks.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Utils {

using namespace Core;

int detail::igStackGrowByOne(igDataList* stack, int elementSize) {
  const int i = stack->_count;
  if (i < stack->_capacity) {
    stack->_count = i + 1;
    return i;
  }
  // With `_count` and `_capacity` both 4, this asks for a count of 5; a result of 0 means success
  // and the new top is index 4.
  return stack->setCountAndGrow(i + 1, elementSize) == 0 ? i : -1;
}

// Each stack takes over the inherited `_data` in place with its element type;
// the block has no fixed size.
#define IG_DEFINE_VALUE_STACK(Stack, Element)                       \
  IG_FIELDS(Stack) = {                                              \
      IG_INHERITED(igMemoryRefMetaField, _data).element<Element>(), \
  };                                                                \
  IG_DEFINE_META(Stack, igDataList, .fields = &Stack::_fields)

IG_DEFINE_VALUE_STACK(igIntStack, igIntMetaField)
IG_DEFINE_VALUE_STACK(igUnsignedCharStack, igUnsignedCharMetaField)
IG_DEFINE_VALUE_STACK(igDoubleStack, igDoubleMetaField)
IG_DEFINE_VALUE_STACK(igUnsignedLongStack, igUnsignedLongMetaField)
IG_DEFINE_VALUE_STACK(igLongStack, igLongMetaField)

#undef IG_DEFINE_VALUE_STACK

}  // namespace Gap::Utils
