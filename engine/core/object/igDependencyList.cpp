#include "engine/core/object/igDependencyList.h"

#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectListFields.h"

namespace Gap::Core {

namespace {

// The class's own copy of `_data`, whose elements are dependency pairs.
void setupDependencyListFields() {
  if (auto* data = static_cast<igMemoryRefMetaField*>(igOwnCopyOfField(igDependencyList::_Meta, "_data"))) {
    data->_memType = igDependencyMetaField::getClassTypeInstance();
    data->_memSize = 0;
  }
}

}  // namespace

IG_DEFINE_META(igDependencyList, igDataList, .fieldSetup = &setupDependencyListFields,
               .libraryGuard = &igCoreLibraryGuard)

void igDependencyList::trimMemory() { trimToCount(kElementSize); }

int igDependencyList::getElementSize() { return kElementSize; }

}  // namespace Gap::Core
