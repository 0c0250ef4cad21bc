/*
 * Registers a record that pairs a name with a transform source, and the list class that holds such
 * records; both fields are reflected, and no behaviour is added.
 */
#include "engine/sg/igAnimationToken.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igAnimationToken) = {
    IG_FIELD(igStringMetaField, _transformName),
    IG_FIELD(igObjectRefMetaField, _source),
};
IG_DEFINE_META(igAnimationToken, igObject, .fields = &igAnimationToken::_fields, .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igAnimationTokenList, igObjectList, igAnimationToken)

}  // namespace Gap::Sg
