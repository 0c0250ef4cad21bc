// A group whose subtree turns towards the viewer.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igGroup.h"

namespace Gap::Sg {

// The billboard frame, shared by the node and the shader processor: rows
// x, y, z turned so that z faces the eye, translation the origin in world
// space. `model` maps the billboard's space to the world, `eye` (may be
// null: an eye at the world origin with the world up) maps eye space to
// the world. The up axis follows the mode (a BillboardMode; any other value
// keeps the world up): the world up, `axis` through `model`, or the world
// or the eye's up made perpendicular to the eye direction. When up and the
// eye direction are parallel the frame falls back to the world x axis.
void igComputeBillboardMatrix(Math::igMatrix44f& out, int mode, const Math::igVec3f& axis, const Math::igVec3f& origin,
                              const Math::igMatrix44f& model, const Math::igMatrix44f* eye);

class igBillboard : public igGroup {
  IG_DECLARE_META(igBillboard)

 public:
  // The turn is computed each frame; no matrix folds into it.
  bool canApplyTransform() override;

  // The frame that turns the children towards the eye (see
  // igComputeBillboardMatrix).
  void computeMatrix(Math::igMatrix44f& out, const Math::igMatrix44f& model, const Math::igMatrix44f* eye) const;

  // Reflected fields: a plain int mode, the axis to turn about and the
  // origin to turn around.
  int _mode;
  Math::igVec3f _axis;
  Math::igVec3f _origin;
};

}  // namespace Gap::Sg
