#include "engine/sg/igBillboard.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igBillboard) = {
    IG_FIELD(igIntMetaField, _mode),
    IG_FIELD(Math::igVec3fMetaField, _axis).finish(&igZAxisDefault),
    IG_FIELD(Math::igVec3fMetaField, _origin),
};
IG_DEFINE_META(igBillboard, igGroup, .fields = &igBillboard::_fields, .libraryGuard = &igSgLibraryGuard)

bool igBillboard::canApplyTransform() { return false; }

}  // namespace Gap::Sg
