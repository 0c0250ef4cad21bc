// Planar shadows: flattens the shader's geometry onto a plane as seen from a
// point light or along a directional light.
#pragma once

#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igShaderProcessor.h"

namespace Gap::Attrs {
class igLightAttr;
class igModelViewMatrixAttr;
class igProjectionMatrixAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igPlanarShadowProcessor : public igShaderProcessor {
  IG_DECLARE_META(igPlanarShadowProcessor)

 public:
  // Reflected fields, in order.
  Attrs::igModelViewMatrixAttr* _modelViewMatrix;    // run-time
  Attrs::igProjectionMatrixAttr* _projectionMatrix;  // run-time
  Math::igVec4f _shadowPlane;                        // (a, b, c, d)
  Math::igVec3f _lightPosition;                      // used for a point light
  Math::igVec3f _lightDirection;                     // used for a directional light
  bool _isPerspective;                               // true: point light
  Attrs::igLightAttr* _light;                        // found in the shader at configuration
};

}  // namespace Gap::Sg
