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
  // Reflected fields, in order.
  Attrs::igTextureMatrixAttr* _cartoonTextureMatrix;
  Attrs::igTextureAttr* _cartoonTexture;  // the shading ramp
  Math::igVec3f _lightDirection;
  Attrs::igLightAttr* _light;  // found in the shader at configuration
  Math::igVec3f _eyeDirection;
};

}  // namespace Gap::Sg
