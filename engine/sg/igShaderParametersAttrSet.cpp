/*
 * Describes the attribute set's one reflected field: the shader parameters attribute is
 * constructed with its owner and carries the kCopyShallow rule for shallow copies.
 */
#include "engine/sg/igShaderParametersAttrSet.h"

#include "engine/attrs/igShaderParametersAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igShaderParametersAttrSet) = {
    IG_FIELD(igObjectRefMetaField, _shaderParametersAttr).constructed().shallowCopy(igMetaField::kCopyShallow),
};
IG_DEFINE_META(igShaderParametersAttrSet, igAttrSet, .fields = &igShaderParametersAttrSet::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
