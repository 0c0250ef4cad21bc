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
  // Fails without either matrix attribute; otherwise the shader's first
  // enabled light becomes `_light`.
  bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) override;
  // Takes the light's place and direction, then sets the model-view
  // attribute to (the model view in force) x S and the projection attribute
  // to S x (the projection in force), S the shadow matrix moved into eye
  // space. A light with k = 0 leaves both matrices as they were.
  void update(igSimpleShader* shader, igTraversal* traversal) override;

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
