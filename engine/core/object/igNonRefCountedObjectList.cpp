#include "engine/core/object/igNonRefCountedObjectList.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// The block holds object pointers without counting them.
IG_FIELDS(igNonRefCountedObjectList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).element<igObjectRefMetaField>().uncounted(),
};

IG_DEFINE_META(igNonRefCountedObjectList, igDataList, .fields = &igNonRefCountedObjectList::_fields,
               .libraryGuard = &igCoreLibraryGuard)

void igNonRefCountedObjectList::userPreWrite() {
  trimMemory();
  igTDataList::userPreWrite();
}

igMetaObject* igNonRefCountedObjectList::getElementMeta() { return igObject::getClassMeta(); }

}  // namespace Gap::Core
