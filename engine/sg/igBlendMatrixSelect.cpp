/*
 * Registers the reflected fields of an attribute set that holds blend matrix indices and a
 * skeleton transform with its inverse.
 */
#include "engine/sg/igBlendMatrixSelect.h"

#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

// Both matrices default to the identity, which is its own inverse, so the pair agrees before
// either is set.
IG_FIELDS(igBlendMatrixSelect) = {
    IG_FIELD(igObjectRefMetaField, _blendMatrixIndices).constructed(),
    IG_FIELD(Math::igMatrix44fMetaField, _skeletonTransform).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(Math::igMatrix44fMetaField, _skeletonInverseTransform).finish(&Attrs::igIdentityMatrixDefault),
};
IG_DEFINE_META(igBlendMatrixSelect, igAttrSet, .fields = &igBlendMatrixSelect::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
