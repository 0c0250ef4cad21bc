/*
 * Registers the extension record with its three reflected fields; only the pooled name is marked
 * destructed, the class reference and the vendor text are not.
 */
#include "engine/core/object/igContextExtInfo.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igContextExtInfo) = {
    IG_FIELD(igObjectRefMetaField, _pMeta),
    IG_FIELD(igStringMetaField, _pName).destructed(),
    IG_FIELD(igMemoryRefMetaField, _pVendorName).element<igCharMetaField>(),
};

IG_DEFINE_META(igContextExtInfo, igObject, .fields = &igContextExtInfo::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
