#include "engine/sg/igNodeRefResolver.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igNodeRefResolver) = {
    IG_FIELD(igStringMetaField, _filename),      IG_FIELD(igStringMetaField, _nodeName),
    IG_FIELD(igObjectRefMetaField, _nodeType),   IG_FIELD(igBoolMetaField, _matchExactType),
    IG_FIELD(igIntMetaField, _nthNode).value(1),
};
IG_DEFINE_META(igNodeRefResolver, Utils::igObjectRefResolver, .fields = &igNodeRefResolver::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
