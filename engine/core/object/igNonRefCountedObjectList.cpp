#include "engine/core/object/igNonRefCountedObjectList.h"

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectListFields.h"
#include "engine/core/object/igObjectRefMetaField.h"

namespace Gap::Core {

namespace {

// The block holds object pointers without counting them.
void setupNonRefCountedObjectListFields() {
  auto* data = static_cast<igMemoryRefMetaField*>(igOwnCopyOfField(igNonRefCountedObjectList::_Meta, "_data"));
  if (!data) return;
  data->_memType = igObjectRefMetaField::getClassTypeInstance();
  data->_memSize = 0;
  data->_refCounted = false;
}

}  // namespace

IG_DEFINE_META(igNonRefCountedObjectList, igDataList, .fieldSetup = &setupNonRefCountedObjectListFields,
               .libraryGuard = &igCoreLibraryGuard)

void igNonRefCountedObjectList::userPreWrite() {
  trimMemory();
  igTDataList::userPreWrite();
}

igMetaObject* igNonRefCountedObjectList::getElementMeta() { return igObject::getClassMeta(); }

}  // namespace Gap::Core
