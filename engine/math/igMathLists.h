// Growable lists of math values: each names the math kind of its elements
// (its own copy of `_data` carries that kind's type instance, so files,
// byte-order swaps and texts treat the elements as math values), answers its
// element size and component count, and gives spare capacity back when
// trimmed. igVec3fListList holds counted igVec3fList objects.
#pragma once

#include "engine/core/object/igDataList.h"
#include "engine/core/object/igObjectList.h"

namespace Gap::Math {

#define IG_DECLARE_MATH_LIST(Class, elementSize, components) \
  class Class : public Core::igDataList {                    \
    IG_DECLARE_META(Class)                                   \
                                                             \
   public:                                                   \
    static constexpr int kElementSize = elementSize;         \
    static constexpr int kComponents = components;           \
                                                             \
    void trimMemory() override;                              \
    int getElementSize() override;                           \
    int getComponentCount() override;                        \
  };

IG_DECLARE_MATH_LIST(igVec2fList, 8, 2)
IG_DECLARE_MATH_LIST(igVec3fList, 12, 3)
IG_DECLARE_MATH_LIST(igVec3fAlignedList, 16, 3)
IG_DECLARE_MATH_LIST(igVec3ucList, 3, 3)
IG_DECLARE_MATH_LIST(igVec4fList, 16, 4)
IG_DECLARE_MATH_LIST(igVec4fAlignedList, 16, 4)
IG_DECLARE_MATH_LIST(igVec4ucList, 4, 4)
// Quaternions are stored, swapped and written as igVec4f values.
IG_DECLARE_MATH_LIST(igQuaternionfList, 16, 4)
IG_DECLARE_MATH_LIST(igMatrix44fList, 64, 16)

#undef IG_DECLARE_MATH_LIST

class igVec3fListList : public Core::igObjectList {
  IG_DECLARE_META(igVec3fListList)

 public:
  // igVec3fList.
  Core::igMetaObject* getElementMeta() override;
};

}  // namespace Gap::Math
