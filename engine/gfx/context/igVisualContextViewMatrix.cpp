// The view matrix the traversal hints at, and its inverse, computed once per
// new hint.
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Gfx {

void igVisualContext::setViewMatrixHint(const Math::igMatrix44f& m) {
  Math::igMatrix44f::copy(_viewMatrixHint, m);
  _viewMatrixDirty = true;
}

void igVisualContext::getViewMatrixHint(Math::igMatrix44f& m) { Math::igMatrix44f::copy(m, _viewMatrixHint); }

void igVisualContext::getViewMatrixInverse(Math::igMatrix44f& m) {
  if (_viewMatrixDirty) {
    // A singular hint leaves the previous inverse.
    Math::igMatrix44f::invert(_viewMatrixInverse, _viewMatrixHint);
    _viewMatrixDirty = false;
  }
  Math::igMatrix44f::copy(m, _viewMatrixInverse);
}

}  // namespace Gap::Gfx
