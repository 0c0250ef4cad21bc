/*
 * Remembers, on a group node, the model-view and world matrices of the last common traversal
 * passed to record, for getMatrix and getModelViewMatrix to copy out later. Any other traversal,
 * or one without a current model-view matrix, leaves the earlier values in place.
 */
#include "engine/sg/igTransformRecorder.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igStoreTransform.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igTransformRecorder) = {
    IG_FIELD(Math::igMatrix44fMetaField, _m),
    IG_FIELD(Math::igMatrix44fMetaField, _mvm),
};
IG_DEFINE_META(igTransformRecorder, igGroup, .fields = &igTransformRecorder::_fields, .libraryGuard = &igSgLibraryGuard)

void igTransformRecorder::record(igTraversal* traversal) {
  if (!traversal || !traversal->isOfType(igCommonTraversal::getClassMeta())) return;
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  const Math::igMatrix44f* modelView = pass->getCurrentModelViewMatrix();
  if (!modelView) return;
  // The world matrix: the model-view matrix without the pass's view matrix.
  Math::igMatrix44f world;
  // Model-view is world x view here, so the inverse view goes on the right: world x view x inverse
  // view leaves world.
  Math::igMatrix44f::multiply(world, *modelView, pass->_viewMatInv);
  setMatrix(world);
  setModelViewMatrix(*modelView);
}

void igTransformRecorder::setMatrix(const Math::igMatrix44f& m) { _m = m; }

void igTransformRecorder::setModelViewMatrix(const Math::igMatrix44f& m) { _mvm = m; }

void igTransformRecorder::getMatrix(Math::igMatrix44f& out) { out = _m; }

void igTransformRecorder::getModelViewMatrix(Math::igMatrix44f& out) { out = _mvm; }

}  // namespace Gap::Sg
