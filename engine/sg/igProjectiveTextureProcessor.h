// Projected textures: a texture thrown from a light onto the shader's
// geometry through a texture matrix rebuilt every frame.
#pragma once

#include "engine/math/igVec3f.h"
#include "engine/sg/igShaderProcessor.h"

namespace Gap::Attrs {
class igLightAttr;
class igTextureAttr;
class igTextureMatrixAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igProjectiveTextureProcessor : public igShaderProcessor {
  IG_DECLARE_META(igProjectiveTextureProcessor)

 public:
  // Fails without the texture matrix or the light map, or when the light
  // map's main image is missing, is not one byte a pixel or cannot become
  // A_8. The light map clamps in both directions; its image becomes L_8
  // for a one-pass shader, else A_8. The shader's first enabled light
  // becomes `_light`.
  bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) override;
  // Takes the light's place, direction and cutoff, then sets the texture
  // matrix: eye space to the light map's coordinates.
  void update(igSimpleShader* shader, igTraversal* traversal) override;

  // Reflected fields, in order.
  Attrs::igTextureMatrixAttr* _textureMatrix;  // run-time; set every frame
  Math::igVec3f _lightPosition;
  Math::igVec3f _lightDirection;
  float _cutOffAngle;  // half the projection's opening angle, in degrees
  float _zNear;
  float _zFar;
  Math::igVec3f _upVector;
  bool _isPerspective;
  Attrs::igLightAttr* _light;              // found in the shader at configuration
  Attrs::igTextureAttr* _lightMapTexture;  // the projected texture
};

}  // namespace Gap::Sg
