#include "engine/core/services/igLocationTable.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringTable.h"

namespace Gap::Core {

IG_FIELDS(igLocationTable) = {
    IG_FIELD(igIntMetaField, _capacity),
    IG_FIELD(igIntMetaField, _hashCapacity),
    IG_FIELD(igObjectRefMetaField, _locations).constructed(),
    IG_FIELD(igObjectRefMetaField, _hashIndex).constructed(),
    IG_FIELD(igObjectRefMetaField, _symbolNames).constructed(),
    IG_FIELD(igObjectRefMetaField, _sourceFileNames).constructed(),
};

IG_DEFINE_META(igLocationTable, igObject, .fields = &igLocationTable::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
