/*
 * Defines the reflection data and the size-dependent overrides of the function lists by expanding
 * one macro per class.
 */
#include "engine/math/igVolumeFunctionLists.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathSetup.h"

namespace Gap::Math {

// kElementSize resolves inside each List's own scope, so trimming and the reported element size
// follow the constant that class declares.
#define IG_DEFINE_FUNCTION_LIST(List)                                           \
  IG_DEFINE_META(List, Core::igDataList, .libraryGuard = &igRegisterMathModule) \
  void List::trimMemory() { trimToCount(kElementSize); }                        \
  int List::getElementSize() { return kElementSize; }

// A list declared in the header needs its line here too, or its two overrides stay undefined.
IG_DEFINE_FUNCTION_LIST(igIntersectionFunctionList)
IG_DEFINE_FUNCTION_LIST(igExtendByFunctionList)
IG_DEFINE_FUNCTION_LIST(igContainsFunctionList)
IG_DEFINE_FUNCTION_LIST(igRayIntersectionFunctionList)
IG_DEFINE_FUNCTION_LIST(igExtendByRayFunctionList)
IG_DEFINE_FUNCTION_LIST(igContainsRayFunctionList)
IG_DEFINE_FUNCTION_LIST(igExtendByVecFunctionList)
IG_DEFINE_FUNCTION_LIST(igContainsVecFunctionList)
IG_DEFINE_FUNCTION_LIST(igTransformFunctionList)
IG_DEFINE_FUNCTION_LIST(igEmptyFunctionList)
IG_DEFINE_FUNCTION_LIST(igIsEmptyFunctionList)
IG_DEFINE_FUNCTION_LIST(igGetCenterFunctionList)

#undef IG_DEFINE_FUNCTION_LIST

}  // namespace Gap::Math
