#include "engine/sg/igGraphPath.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igGraphPath) = {
    IG_FIELD(igObjectRefMetaField, _path).constructed().reset(igMetaField::kResetNothing),
    IG_FIELD(Math::igVec3fMetaField, _center),
    IG_FIELD(igFloatMetaField, _length).value(1.0f),
};
IG_DEFINE_META(igGraphPath, igObject, .fields = &igGraphPath::_fields, .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igGraphPathList, igObjectList, igGraphPath)

}  // namespace Gap::Sg
