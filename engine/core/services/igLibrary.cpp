#include "engine/core/services/igLibrary.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igLibrary) = {
    // A function address means nothing in a file.
    IG_FIELD(igRawRefMetaField, _registerFunction).transient(),
};

IG_DEFINE_META(igLibrary, igObject, .abstract = true, .fields = &igLibrary::_fields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
