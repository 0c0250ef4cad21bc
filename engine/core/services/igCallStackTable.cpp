#include "engine/core/services/igCallStackTable.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

IG_FIELDS(igCallStackTable) = {
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _hashCapacity),
    IG_FIELD(igObjectRefMetaField, _callStacks).constructed(),
    IG_FIELD(igObjectRefMetaField, _hashIndex),
};

IG_DEFINE_META(igCallStackTable, igObject, .fields = &igCallStackTable::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
