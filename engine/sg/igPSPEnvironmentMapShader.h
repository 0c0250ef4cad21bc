// The console's environment-mapped group: what creating an
// igEnvironmentMapShader2 yields. It is written to scene files as an
// igEnvironmentMapShader2 (its own fields are all run-time), and reading
// that record makes an igPSPEnvironmentMapShader again.
#pragma once

#include <cstdint>

#include "engine/sg/igEnvironmentMapShader2.h"

namespace Gap::Attrs {
class igBlendFunctionAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

class igPSPEnvironmentMapShader : public igEnvironmentMapShader2 {
  IG_DECLARE_META(igPSPEnvironmentMapShader)

 public:
  // Reflected fields, after igEnvironmentMapShader2's; all run-time.
  Attrs::igBlendFunctionAttr* _envMapBlendFunc;
  uint8_t _reflectionScale;
  Attrs::igTextureAttr* _scaleTexture;
  Attrs::igTextureBindAttr* _scaleTextureBind;
  Attrs::igTextureFunctionAttr* _scaleTextureFunc;
};

}  // namespace Gap::Sg
