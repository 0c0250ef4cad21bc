// Planar shadows as an attribute set: the subtree is drawn a second time,
// flattened onto `_shadowPlane`, once per enabled light.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igAttrSet.h"

namespace Gap::Attrs {
class igAttrList;
class igColorAttr;
class igLightAttr;
class igAttr;
class igLightList;
class igModelViewMatrixAttr;
class igModelViewMatrixAttrList;
class igStencilStateAttr;
}  // namespace Gap::Attrs

namespace Gap::Math {
class igVolume;
}  // namespace Gap::Math

namespace Gap::Sg {

class igCommonTraversal;
class igGeometry;
class igGeometryList;
class igTraversal;

// The matrix that flattens points v (rows, v' = v M) onto the plane
// (a, b, c, d) as seen from the light (Lx, Ly, Lz, Lw): M = k I - P^T L with
// k = P . L. Answers false and leaves `out` alone when k is 0 (the light
// lies on the plane or runs parallel to it), where M sends every point to
// w = 0.
bool igMakePlanarShadowMatrix(Math::igMatrix44f& out, const Math::igVec4f& plane, const Math::igVec4f& light);
// A point light casts from (its cached position, 1); every other light along
// (-its cached direction, 0).
Math::igVec4f igPlanarShadowLightVector(const Attrs::igLightAttr* light);
// The shadow matrix for eye-space positions: (inverse view) x M x (view)
// of the pass; the model view ends with the view, so M acts in world space.
Math::igMatrix44f igEyeSpaceShadowMatrix(const igCommonTraversal* pass, const Math::igMatrix44f& shadow);
// S x (the projection on top of the pass's stack), or S without one.
Math::igMatrix44f igShadowTimesProjection(const igCommonTraversal* pass, const Math::igMatrix44f& eyeShadow);

class igPlanarShadowShader : public igAttrSet {
  IG_DECLARE_META(igPlanarShadowShader)

 public:
  // Releases every element of `_mats`, `_geoms` and `_blendmats` and empties
  // the lists, and drops `_savedBounds` and `_unused`.
  void releaseResources() override;

  void userRelease() override;

  // --- Virtual operations after igAttrSet's -----------------------------
  // Appends the geometry, its matrix and its blend matrices to `_geoms`,
  // `_mats` and `_blendmats`.
  virtual void addShadowGeometry(igGeometry* geometry, Attrs::igModelViewMatrixAttr* matrix,
                                 Attrs::igAttr* blendMatrices);

  // Light i's shadow matrix into `_mvmList` entry i (made when missing); a
  // light with k = 0 keeps its previous matrix.
  void updateShadowMatrices();
  // The drawing pass's step for the node, in place of the attribute set's:
  // the subtree is drawn only here, flattened in the shadow colour once per
  // enabled light (a light with k = 0 casts nothing).
  void drawShadows(igTraversal* traversal);
  // Drops the class's shared attributes (the next draw makes them again).
  static void releaseSharedAttrs();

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
