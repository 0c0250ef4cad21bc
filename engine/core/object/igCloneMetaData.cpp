#include "engine/core/object/igCloneMetaData.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRefMetaField.h"

namespace Gap::Core {

IG_FIELDS(igCloneMetaData) = {
    // The holder's memory belongs to the graph: the record never frees it,
    // and a copy of the record takes the address, not a duplicate.
    IG_FIELD(igMemoryRefMetaField, _instance)
        .destructed(false)
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits),
    IG_FIELD(igObjectRefMetaField, _field),
};

IG_DEFINE_META(igCloneMetaData, igObject, .fields = &igCloneMetaData::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
