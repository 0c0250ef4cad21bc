// Billboarding as a shader: the shader's children turn towards the viewer
// through a model-view matrix set every frame.
#pragma once

#include "engine/core/object/igMetaEnum.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igShaderProcessor.h"

namespace Gap::Attrs {
class igModelViewMatrixAttr;
}  // namespace Gap::Attrs

namespace Gap::Sg {

// How a billboard turns; a file may hold any other value (it turns as
// ABOUT_UP), so the type takes every int.
enum BillboardMode : int {
  ABOUT_UP = 0,
  ABOUT_AXIS = 1,  // about _axis
  ABOUT_POINT_WORLD_UP = 2,
  ABOUT_POINT_EYE_UP = 3,
};
Core::igMetaEnum* getBillboardModeMetaEnum();

class igBillboardProcessor : public igShaderProcessor {
  IG_DECLARE_META(igBillboardProcessor)

 public:
  // --- Virtual operations after igShaderProcessor's ------------------------

  // Nothing to prepare: answers true.
  bool configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) override;
  // Sets `_modelViewMatrix`'s matrix to the billboard frame (model: the
  // current model-view times the inverse view, or the identity; eye: the
  // inverse view) times the view matrix. Needs a drawing pass.
  void update(igSimpleShader* shader, igTraversal* traversal) override;

  // The billboard frame of igComputeBillboardMatrix with this processor's
  // mode, axis and origin.
  void computeMatrix(Math::igMatrix44f& out, const Math::igMatrix44f& model, const Math::igMatrix44f* eye) const;

  // Reflected fields, in order.
  BillboardMode _mode;
  Math::igVec3f _axis;                             // rotation axis of ABOUT_AXIS
  Math::igVec3f _origin;                           // the point the geometry turns about
  Attrs::igModelViewMatrixAttr* _modelViewMatrix;  // set every frame
};

}  // namespace Gap::Sg
