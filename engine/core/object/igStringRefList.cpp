#include "engine/core/object/igStringRefList.h"

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectListFields.h"
#include "engine/core/object/igStringMetaField.h"

namespace Gap::Core {

namespace {

// The class's own copy of `_data`, whose elements are pooled strings.
void setupStringRefListFields() {
  if (auto* data = static_cast<igMemoryRefMetaField*>(igOwnCopyOfField(igStringRefList::_Meta, "_data"))) {
    data->_memType = igStringMetaField::getClassTypeInstance();
    data->_memSize = 0;
  }
}

}  // namespace

IG_DEFINE_META(igStringRefList, igDataList, .fieldSetup = &setupStringRefListFields,
               .libraryGuard = &igCoreLibraryGuard)

void igStringRefList::trimMemory() { trimToCount(kElementSize); }

void igStringRefList::userPreWrite() { trimMemory(); }

int igStringRefList::getElementSize() { return kElementSize; }

}  // namespace Gap::Core
