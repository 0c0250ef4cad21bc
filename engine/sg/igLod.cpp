#include "engine/sg/igLod.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igLod) = {
    IG_FIELD(igObjectRefMetaField, _rangeList).constructed().shallowCopy(igMetaField::kCopyShallow),
    IG_FIELD(igObjectRefMetaField, _lastRange).transient(),
    IG_FIELD(igIntMetaField, _lastIndex).value(-1).transient(),
    IG_FIELD(igFloatMetaField, _lastLower).transient(),
    IG_FIELD(igFloatMetaField, _lastUpper).transient(),
    IG_FIELD(Math::igVec3fMetaField, _center),
    IG_FIELD(igObjectRefMetaField, _hysteresisList),
};
IG_DEFINE_META(igLod, igGroup, .fields = &igLod::_fields, .libraryGuard = &igSgLibraryGuard)

bool igLod::isSpecialGroup() { return true; }

int igLod::getCurrentChildIndex() { return _lastRange ? _lastIndex : -1; }

}  // namespace Gap::Sg
