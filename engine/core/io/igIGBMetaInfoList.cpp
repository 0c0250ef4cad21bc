/*
 * Registers the list of per-class field records with their fixed 16-byte element size, and empties
 * it in a way that first gives back the field lists the records hold.
 */
#include "engine/core/io/igIGBMetaInfoList.h"

#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// The class's own copy of `_data`, whose elements are meta-info records.
IG_FIELDS(igIGBMetaInfoList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).element<igIGBMetaInfoStructMetaField>(),
};

IG_DEFINE_META(igIGBMetaInfoList, igDataList, .fields = &igIGBMetaInfoList::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igIGBMetaInfoList::trimMemory() { trimToCount(kElementSize); }

int igIGBMetaInfoList::getElementSize() { return kElementSize; }

void igIGBMetaInfoList::clear() {
  for (int i = 0; i < getCount(); ++i) {
    // This must run while the elements are still in the list; the null keeps a slot from naming a
    // list already given back.
    igObject::releaseIfSet(at(i)._mfList);
    at(i)._mfList = nullptr;
  }
  setCount(0, kElementSize);
}

}  // namespace Gap::Core
