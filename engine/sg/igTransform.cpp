/*
 * Implements a group's local matrix, which either stands on its own or is computed by a transform
 * source. While _transformInput is set, updateFromInput overwrites _m with the source's matrix and
 * applyTransform leaves _m alone. Without a source, applyTransform multiplies into _m and
 * updateFromInput does nothing.
 */
#include "engine/sg/igTransform.h"

#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igTransform) = {
    IG_FIELD(Math::igMatrix44fMetaField, _m).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(igIntMetaField, _target),
    IG_FIELD(igObjectRefMetaField, _transformInput),
};
IG_DEFINE_META(igTransform, igGroup, .fields = &igTransform::_fields, .libraryGuard = &igSgLibraryGuard)

bool igTransform::canApplyTransform() { return getParentCount() < 2 && !_transformInput; }

void igTransform::applyTransform(const Math::igMatrix44f& matrix) {
  if (_transformInput) {
    _transformInput->applyTransform(matrix);
    return;
  }
  // The product is written to _m, so the left operand is read from a copy.
  const Math::igMatrix44f local = _m;
  Math::igMatrix44f::multiply(_m, local, matrix);
}

int igTransform::getDefaultFlags() { return kTransformBelowFlag; }

void igTransform::releaseResources() {
  // With a source, _m is only a computed result that updateFromInput can fill again; without one
  // it is the node's own data and must stay.
  if (_transformInput) Math::igMatrix44f::makeIdentity(_m);
}

void igTransform::getMatrix(Math::igMatrix44f& out) { out = _m; }

void igTransform::setTarget(int target) { _target = target; }

void igTransform::updateFromInput(int64_t time) {
  if (_transformInput) _transformInput->getMatrix(_m, time);
}

IG_DEFINE_SG_OBJECT_LIST(igTransformList, igObjectList, igTransform)
IG_DEFINE_SG_OBJECT_LIST(igTransformListList, igObjectList, igTransformList)
IG_DEFINE_SG_OBJECT_LIST(igNonRefCountedTransformList, igNonRefCountedObjectList, igTransform)
IG_DEFINE_SG_LIST(igTransformStack, Utils::igNonRefCountedObjectStack, igTransform)

}  // namespace Gap::Sg
