/*
 * Hands a stored view matrix to the visual context as a hint, and reads the context's hint back
 * through setMatrix.
 */
#include "engine/attrs/igViewMatrixHintAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

IG_FIELDS(igViewMatrixHintAttr) = {
    IG_FIELD(Math::igMatrix44fMetaField, _m).finish(&igIdentityMatrixDefault),
};
IG_DEFINE_META(igViewMatrixHintAttr, igVisualAttribute, .fields = &igViewMatrixHintAttr::_fields,
               .libraryGuard = &igAttrsLibraryGuard)

void igViewMatrixHintAttr::apply(Gfx::igVisualContext* context) { context->setViewMatrixHint(_m); }

void igViewMatrixHintAttr::capture(Gfx::igVisualContext* context) {
  Math::igMatrix44f hint;
  // The identity stands in when the context writes no hint, so setMatrix never receives an
  // uninitialised matrix.
  Math::igMatrix44f::makeIdentity(hint);
  context->getViewMatrixHint(hint);
  setMatrix(hint);
}

void igViewMatrixHintAttr::setMatrix(const Math::igMatrix44f& m) { Math::igMatrix44f::copy(_m, m); }

}  // namespace Gap::Attrs
