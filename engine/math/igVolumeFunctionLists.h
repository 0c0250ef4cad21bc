// The lists that hold the function tables of the volume operation dispatch:
// one function address an element, in an untyped block; only the dispatch
// creates them.
#pragma once

#include "engine/core/object/igDataList.h"

namespace Gap::Math {

#define IG_DECLARE_FUNCTION_LIST(Class)    \
  class Class : public Core::igDataList {  \
    IG_DECLARE_META(Class)                 \
                                           \
   public:                                 \
    static constexpr int kElementSize = 4; \
                                           \
    void trimMemory() override;            \
    int getElementSize() override;         \
  };

// Indexed by a pair of volume types.
IG_DECLARE_FUNCTION_LIST(igIntersectionFunctionList)
IG_DECLARE_FUNCTION_LIST(igExtendByFunctionList)
IG_DECLARE_FUNCTION_LIST(igContainsFunctionList)
// Indexed by one volume type.
IG_DECLARE_FUNCTION_LIST(igRayIntersectionFunctionList)
IG_DECLARE_FUNCTION_LIST(igExtendByRayFunctionList)
IG_DECLARE_FUNCTION_LIST(igContainsRayFunctionList)
IG_DECLARE_FUNCTION_LIST(igExtendByVecFunctionList)
IG_DECLARE_FUNCTION_LIST(igContainsVecFunctionList)
IG_DECLARE_FUNCTION_LIST(igTransformFunctionList)
IG_DECLARE_FUNCTION_LIST(igEmptyFunctionList)
IG_DECLARE_FUNCTION_LIST(igIsEmptyFunctionList)
IG_DECLARE_FUNCTION_LIST(igGetCenterFunctionList)

#undef IG_DECLARE_FUNCTION_LIST

}  // namespace Gap::Math
