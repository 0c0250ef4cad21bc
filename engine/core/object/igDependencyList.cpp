#include "engine/core/object/igDependencyList.h"

#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// The class's own copy of `_data`, whose elements are dependency pairs.
IG_FIELDS(igDependencyList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).element<igDependencyMetaField>(),
};

IG_DEFINE_META(igDependencyList, igDataList, .fields = &igDependencyList::_fields, .libraryGuard = &igCoreLibraryGuard)

void igDependencyList::trimMemory() { trimToCount(kElementSize); }

int igDependencyList::getElementSize() { return kElementSize; }

}  // namespace Gap::Core
