/*
 * Defines the registration and the small overrides of the math list classes. One macro expands,
 * for each list, to a field table that retypes the inherited data field, a class registration
 * guarded by the math module, and three methods that return or use the constants from the class
 * declaration. The list of lists is registered separately, because its elements are objects rather
 * than raw values.
 */
#include "engine/math/igMathLists.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igMathSetup.h"

namespace Gap::Math {

// A math list takes over the inherited `_data` field in place, with its
// element kind (igDataList's own descriptor stays untyped).
#define IG_DEFINE_MATH_LIST(List, ElementKind)                                                            \
  IG_FIELDS(List) = {                                                                                     \
      IG_INHERITED(Core::igMemoryRefMetaField, _data).element<ElementKind>(),                             \
  };                                                                                                      \
  IG_DEFINE_META(List, Core::igDataList, .fields = &List::_fields, .libraryGuard = &igRegisterMathModule) \
  void List::trimMemory() { trimToCount(kElementSize); }                                                  \
  int List::getElementSize() { return kElementSize; }                                                     \
  int List::getComponentCount() { return kComponents; }

// The kind named here must describe the same value as the size and component count in the class
// declaration: igVec3fList pairs 12 bytes and 3 components with the kind of three packed floats,
// while its aligned counterpart uses 16 bytes for the same 3 components.
IG_DEFINE_MATH_LIST(igVec2fList, igVec2fMetaField)
IG_DEFINE_MATH_LIST(igVec3fList, igVec3fMetaField)
IG_DEFINE_MATH_LIST(igVec3fAlignedList, igVec3fAlignedMetaField)
IG_DEFINE_MATH_LIST(igVec3ucList, igVec3ucMetaField)
IG_DEFINE_MATH_LIST(igVec4fList, igVec4fMetaField)
IG_DEFINE_MATH_LIST(igVec4fAlignedList, igVec4fAlignedMetaField)
IG_DEFINE_MATH_LIST(igVec4ucList, igVec4ucMetaField)
IG_DEFINE_MATH_LIST(igQuaternionfList, igVec4fMetaField)
IG_DEFINE_MATH_LIST(igMatrix44fList, igMatrix44fMetaField)

#undef IG_DEFINE_MATH_LIST

namespace {
const Core::igClassFunction kVec3fListListDependencies[] = {&igVec3fList::registerClass, nullptr};
}  // namespace

// igVec3fList is a dependency because getElementMeta returns its _Meta directly, without a call
// that would register the class first.
IG_DEFINE_META(igVec3fListList, Core::igObjectList, .dependencies = kVec3fListListDependencies,
               .libraryGuard = &igRegisterMathModule)
Core::igMetaObject* igVec3fListList::getElementMeta() { return igVec3fList::_Meta; }

}  // namespace Gap::Math
