#include "engine/core/object/igTypedLists.h"

#include <cstring>

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"

namespace Gap::Core {

namespace {

// A typed list's own copy of the inherited `_data` field, at the same
// position, with the list's element type.
template <class List, class Element>
void setupTypedListFields() {
  igMetaObject* meta = List::_Meta;
  igMetaField* inherited = meta->getMetaField(igDataList::_dataFieldIndex);
  auto* data = static_cast<igMemoryRefMetaField*>(inherited->createCopy(1));
  if (!data) return;
  data->_memType = Element::getClassTypeInstance();
  data->_memSize = 0;
  meta->setMetaField(igDataList::_dataFieldIndex, data);
  data->release();
}

}  // namespace

IG_DEFINE_META(igBoolList, igDataList, .fieldSetup = &setupTypedListFields<igBoolList, igBoolMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igBoolList::trimMemory() { trimToCount(kElementSize); }
int igBoolList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igCharList, igDataList, .fieldSetup = &setupTypedListFields<igCharList, igCharMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igCharList::trimMemory() { trimToCount(kElementSize); }
int igCharList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igUnsignedCharList, igDataList, .fieldSetup = &setupTypedListFields<igUnsignedCharList, igUnsignedCharMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igUnsignedCharList::trimMemory() { trimToCount(kElementSize); }
int igUnsignedCharList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igShortList, igDataList, .fieldSetup = &setupTypedListFields<igShortList, igShortMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igShortList::trimMemory() { trimToCount(kElementSize); }
int igShortList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igUnsignedShortList, igDataList, .fieldSetup = &setupTypedListFields<igUnsignedShortList, igUnsignedShortMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igUnsignedShortList::trimMemory() { trimToCount(kElementSize); }
int igUnsignedShortList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igIntList, igDataList, .fieldSetup = &setupTypedListFields<igIntList, igIntMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igIntList::trimMemory() { trimToCount(kElementSize); }
int igIntList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igUnsignedIntList, igDataList, .fieldSetup = &setupTypedListFields<igUnsignedIntList, igUnsignedIntMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igUnsignedIntList::trimMemory() { trimToCount(kElementSize); }
int igUnsignedIntList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igFloatList, igDataList, .fieldSetup = &setupTypedListFields<igFloatList, igFloatMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igFloatList::trimMemory() { trimToCount(kElementSize); }
int igFloatList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igPointerList, igDataList, .fieldSetup = &setupTypedListFields<igPointerList, igRawRefMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igPointerList::trimMemory() { trimToCount(kElementSize); }
int igPointerList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igLongList, igDataList, .fieldSetup = &setupTypedListFields<igLongList, igLongMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igLongList::trimMemory() { trimToCount(kElementSize); }
int igLongList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igUnsignedLongList, igDataList, .fieldSetup = &setupTypedListFields<igUnsignedLongList, igUnsignedLongMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igUnsignedLongList::trimMemory() { trimToCount(kElementSize); }
int igUnsignedLongList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igDoubleList, igDataList, .fieldSetup = &setupTypedListFields<igDoubleList, igDoubleMetaField>,
               .libraryGuard = &igCoreLibraryGuard)
void igDoubleList::trimMemory() { trimToCount(kElementSize); }
int igDoubleList::getElementSize() { return kElementSize; }

IG_DEFINE_META(igCharListNoClean, igCharList, .libraryGuard = &igCoreLibraryGuard)
void igCharListNoClean::trimMemory() {}

IG_DEFINE_META(igIntListNoClean, igIntList, .libraryGuard = &igCoreLibraryGuard)
void igIntListNoClean::trimMemory() {}

IG_DEFINE_META(igUnsignedIntListNoClean, igUnsignedIntList, .libraryGuard = &igCoreLibraryGuard)
void igUnsignedIntListNoClean::trimMemory() {}

int igUnsignedIntList::setCount(int n) { return n < 0 ? 0 : igDataList::setCount(n, kElementSize); }

int igUnsignedIntList::find(unsigned int value, int start) const {
  for (int i = start < 0 ? 0 : start; i < _count; ++i) {
    unsigned int element;
    std::memcpy(&element, elementAt(i, kElementSize), kElementSize);
    if (element == value) return i;
  }
  return -1;
}

}  // namespace Gap::Core
