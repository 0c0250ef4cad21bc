/*
 * Builds the typed lists from one macro, which supplies each list's meta object, the element type
 * of its `_data` and the two overrides that depend on the element size. The NoClean lists derive
 * from a typed list and replace only trimMemory, with an empty body. igUnsignedIntList also gets a
 * count setter and a linear search.
 */
#include "engine/core/object/igTypedLists.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// A typed list takes over the inherited `_data` field in place, with the
// list's element type, and answers its element size.
#define IG_DEFINE_TYPED_LIST(List, Element)                                                       \
  IG_FIELDS(List) = {                                                                             \
      IG_INHERITED(igMemoryRefMetaField, _data).element<Element>(),                               \
  };                                                                                              \
  IG_DEFINE_META(List, igDataList, .fields = &List::_fields, .libraryGuard = &igCoreLibraryGuard) \
  void List::trimMemory() { trimToCount(kElementSize); }                                          \
  int List::getElementSize() { return kElementSize; }

// The size used for trimming comes from the class's kElementSize, not from the meta field named
// here, so the two must agree.
IG_DEFINE_TYPED_LIST(igBoolList, igBoolMetaField)
IG_DEFINE_TYPED_LIST(igCharList, igCharMetaField)
IG_DEFINE_TYPED_LIST(igUnsignedCharList, igUnsignedCharMetaField)
IG_DEFINE_TYPED_LIST(igShortList, igShortMetaField)
IG_DEFINE_TYPED_LIST(igUnsignedShortList, igUnsignedShortMetaField)
IG_DEFINE_TYPED_LIST(igIntList, igIntMetaField)
IG_DEFINE_TYPED_LIST(igUnsignedIntList, igUnsignedIntMetaField)
IG_DEFINE_TYPED_LIST(igFloatList, igFloatMetaField)
IG_DEFINE_TYPED_LIST(igPointerList, igRawRefMetaField)
IG_DEFINE_TYPED_LIST(igLongList, igLongMetaField)
IG_DEFINE_TYPED_LIST(igUnsignedLongList, igUnsignedLongMetaField)
IG_DEFINE_TYPED_LIST(igDoubleList, igDoubleMetaField)

#undef IG_DEFINE_TYPED_LIST

IG_DEFINE_META(igCharListNoClean, igCharList, .libraryGuard = &igCoreLibraryGuard)
void igCharListNoClean::trimMemory() {}

IG_DEFINE_META(igIntListNoClean, igIntList, .libraryGuard = &igCoreLibraryGuard)
void igIntListNoClean::trimMemory() {}

IG_DEFINE_META(igUnsignedIntListNoClean, igUnsignedIntList, .libraryGuard = &igCoreLibraryGuard)
void igUnsignedIntListNoClean::trimMemory() {}

// A negative count answers 0 and changes nothing, whereas igStringRefList answers 1 for it.
int igUnsignedIntList::setCount(int n) { return n < 0 ? 0 : igDataList::setCount(n, kElementSize); }

int igUnsignedIntList::find(unsigned int value, int start) const {
  // A start at or past the count finds nothing. To step through duplicates, pass the last index
  // plus one: in {7, 3, 7}, find(7, 0) gives 0 and find(7, 1) gives 2.
  for (int i = start < 0 ? 0 : start; i < _count; ++i) {
    unsigned int element;
    std::memcpy(&element, elementAt(i, kElementSize), kElementSize);
    if (element == value) return i;
  }
  return -1;
}

}  // namespace Gap::Core
