#include "engine/sg/igLightStateSet.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igLightStateSet) = {
    IG_FIELD(igObjectRefMetaField, _lightEnables).constructed().shallowCopy(igMetaField::kCopyShallow),
};
IG_DEFINE_META(igLightStateSet, igGroup, .fields = &igLightStateSet::_fields, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
