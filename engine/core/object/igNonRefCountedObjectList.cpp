#include "engine/core/object/igNonRefCountedObjectList.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igReadCheck.h"

namespace Gap::Core {

namespace {

// Every user of a typed list takes its elements for its element class.
bool holdsOnlyItsElementClass(igObject* object) {
  auto* list = static_cast<igNonRefCountedObjectList*>(object);
  return igElementsAreOf(list, static_cast<igObject**>(list->_data), list->getCount(), list->getElementMeta());
}

void setupNonRefCountedObjectList() { igSetReadCheck(&igNonRefCountedObjectList::_Meta, &holdsOnlyItsElementClass); }

}  // namespace

// The block holds object pointers without counting them. Its objects are
// owned elsewhere, so a deep copy points at the same objects (a copy of one
// would have no owner).
IG_FIELDS(igNonRefCountedObjectList) = {
    IG_INHERITED(igMemoryRefMetaField, _data)
        .element<igObjectRefMetaField>()
        .uncounted()
        .deepCopy(igMetaField::kCopyShallow),
};

IG_DEFINE_META(igNonRefCountedObjectList, igDataList, .fields = &igNonRefCountedObjectList::_fields,
               .fieldSetup = &setupNonRefCountedObjectList, .libraryGuard = &igCoreLibraryGuard)

void igNonRefCountedObjectList::userPreWrite() {
  trimMemory();
  igTDataList::userPreWrite();
}

igMetaObject* igNonRefCountedObjectList::getElementMeta() { return igObject::getClassMeta(); }

}  // namespace Gap::Core
