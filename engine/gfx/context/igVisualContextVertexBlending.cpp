// The blend-matrix set of vertex blending, as the generic context keeps it.
#include "engine/gfx/context/igVisualContext.h"

namespace Gap::Gfx {

// The caller keeps `matrices` alive while they are set; each new set gets a
// new sequence number, so skinned geometry recomputes once per set.
void igVisualContext::setBlendMatrices(int count, const Math::igMatrix44f* matrices) {
  _blendMatricesCount = count;
  _blendMatrices = const_cast<Math::igMatrix44f*>(matrices);
  ++_blendIndex;
}

int igVisualContext::getBlendMatricesCount() { return _blendMatricesCount; }

// Deformed copies are not made yet: null.
igVertexArray* igVisualContext::copyVertexArray(igVertexArray*) { return nullptr; }

}  // namespace Gap::Gfx
