// Planar shadows as an attribute set: the subtree is drawn a second time,
// flattened onto `_shadowPlane`, once per enabled light.
#pragma once

#include "engine/math/igVec4f.h"
#include "engine/sg/igAttrSet.h"

namespace Gap::Attrs {
class igAttrList;
class igColorAttr;
class igLightList;
class igModelViewMatrixAttrList;
class igStencilStateAttr;
}  // namespace Gap::Attrs

namespace Gap::Math {
class igVolume;
}  // namespace Gap::Math

namespace Gap::Sg {

class igGeometryList;
class igTraversal;

class igPlanarShadowShader : public igAttrSet {
  IG_DECLARE_META(igPlanarShadowShader)

 public:
  // Releases every element of `_mats`, `_geoms` and `_blendmats` and empties
  // the lists, and drops `_savedBounds` and `_unused`.
  void releaseResources() override;

  // The drawing pass's step for the node, in place of the attribute set's:
  // the subtree is drawn only as shadows. The shadows come with the shader
  // services; until then nothing is drawn.
  void drawShadows(igTraversal* traversal);

  // Reflected fields, after igAttrSet's.
  Attrs::igLightList* _lights;                 // made with the owner; one shadow per enabled light
  Attrs::igModelViewMatrixAttrList* _mvmList;  // made with the owner
  Math::igVec4f _shadowPlane;
  Math::igVec4f _shadowColor;
  bool _shadowUseBlend;
  bool _shadowUseStencil;
  // Run-time.
  Attrs::igModelViewMatrixAttrList* _mats;  // made with the owner
  igGeometryList* _geoms;                   // made with the owner
  Attrs::igAttrList* _blendmats;            // made with the owner
  Math::igVolume* _savedBounds;
  Math::igVolume* _unused;
  Attrs::igColorAttr* _shadowColorAttr;      // made with the owner
  Attrs::igStencilStateAttr* _stencilState;  // made with the owner
};

}  // namespace Gap::Sg
