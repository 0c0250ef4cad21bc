// Cartoon shading: vertex normals index a shading ramp texture through a
// texture matrix rebuilt every frame from the light and eye directions.
#pragma once

#include "engine/math/igVec3f.h"
#include "engine/sg/igShaderProcessor.h"

namespace Gap::Attrs {
class igLightAttr;
class igTextureAttr;
class igTextureMatrixAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igCartoonShaderProcessor : public igShaderProcessor {
  IG_DECLARE_META(igCartoonShaderProcessor)

 public:
  // Finds the light that shines on the shader (the first enabled light of
  // the nearest light state set above it) and clamps the ramp texture; a
  // one-byte ramp image that can become alpha is converted in place: to
  // alpha when the target's texture stages (capability 8) are not 1, else
  // to luminance. False without a ramp texture, else whether there is a
  // texture matrix.
  bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) override;
  // Rebuilds the texture matrix: the first texture coordinate from the
  // eye-space normal and the light direction (taken from the light when
  // there is one), the second from the direction of the shader's bound
  // towards the eye, when it has a bound.
  void update(igSimpleShader* shader, igTraversal* traversal) override;

  // Reflected fields, in order.
  Attrs::igTextureMatrixAttr* _cartoonTextureMatrix;
  Attrs::igTextureAttr* _cartoonTexture;  // the shading ramp
  Math::igVec3f _lightDirection;
  Attrs::igLightAttr* _light;  // found in the shader at configuration
  Math::igVec3f _eyeDirection;
};

}  // namespace Gap::Sg
