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
  // The platform's shared set goes with the class's last instance.
  void userRelease() override;
  // Stores the amount and `_reflectionScale` = the low eight bits of
  // trunc(255.999 x amount). A configured shader whose scale was not 255
  // refreshes its scale image in place; otherwise the passes are rebuilt.
  void setReflectionAmount(float amount) override;
  void update(igTraversal* traversal) override;
  // Builds the platform's pass set: single-stage, scaled (a reflection
  // amount below 1), two-stage gloss or three-pass gloss (registry SG
  // "use3PassGlossMap"). The scaled and two-stage sets need two texture
  // stages and fall back to the single-stage set. Without an environment
  // texture the children are drawn plainly.
  void configure(Gfx::igCapabilityManager* capabilities) override;
  void createSharedAttrs() override;
  void releaseSharedAttrs() override;
  // The base attributes, reflection-vector coordinates, the additive blend
  // and, for a scale below 255, the 1 x 1 L_8 scale texture.
  void createAttrs() override;
  void releaseAttrs() override;

  // The scale that an amount gives.
  static uint8_t reflectionScaleOf(float amount);

  // Reflected fields, after igEnvironmentMapShader2's; all run-time.
  Attrs::igBlendFunctionAttr* _envMapBlendFunc;
  uint8_t _reflectionScale;
  Attrs::igTextureAttr* _scaleTexture;
  Attrs::igTextureBindAttr* _scaleTextureBind;
  Attrs::igTextureFunctionAttr* _scaleTextureFunc;

 private:
  // Where the diffuse pass puts its texture coordinates: last in both
  // lists, or first in the push list and then popped or kept in force.
  enum DiffuseCoordinates { kCoordinatesLast, kCoordinatesFirstAndPopped, kCoordinatesFirstAndKept };

  // A first pass that draws the diffuse texture (empty without one).
  void addDiffusePass(DiffuseCoordinates coordinates);
  // The scale texture's 1 x 1 L_8 image takes the scale; the texture loads
  // again.
  void refreshScaleImage();
  // The reflection's bind, function (modulate) and coordinates on unit 1.
  void moveReflectionToUnit1();
  void buildSingleStagePasses();
  void buildScaledPasses();
  void buildTwoStageGlossPasses();
  void buildThreePassGlossPasses();
};

}  // namespace Gap::Sg
