#include "engine/sg/igLightSet.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igLightSet) = {
    IG_FIELD(igObjectRefMetaField, _lights).constructed().shallowCopy(igMetaField::kCopyShallow),
};
IG_DEFINE_META(igLightSet, igNode, .fields = &igLightSet::_fields, .libraryGuard = &igSgLibraryGuard)

int igLightSet::getDefaultFlags() { return kLightSetBelowFlag; }

}  // namespace Gap::Sg
