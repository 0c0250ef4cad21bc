// Vertex blending (skinning): one blend matrix slot, a whole palette built
// from a list of matrix objects (optionally pre-multiplied by a skeleton
// transform), the blending switch, and the vertex pipeline mode.
#pragma once

#include <cstdint>

#include "engine/attrs/igVisualAttribute.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Utils {
class igMatrixObjectList;
}

namespace Gap::Attrs {

// Loads one blend matrix slot: matrix stack 10 + slot in the context's
// numbering (a context without such stacks ignores it).
class igVertexBlendMatrixAttr : public igVisualAttribute {
  IG_DECLARE_META(igVertexBlendMatrixAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  // The slot's matrix through setMatrix; identity when the context writes
  // nothing.
  void capture(Gfx::igVisualContext* context) override;
  // The slot is the unit's low 16 bits.
  void setUnitID(short unit) override;
  // The context's maximum of vertex blend matrices.
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;
  virtual void setMatrix(const Math::igMatrix44f& m);

  // After a file read: the unit comes from `_blendMatID`.
  void userResolve() override;

  alignas(16) Math::igMatrix44f _m;
  uint16_t _blendMatID;
};

// Sends a palette of blend matrices, one per element of `_matrixList`, each
// pre-multiplied by the skeleton transform unless that is the identity.
class igVertexBlendMatrixListAttr : public igVisualAttribute {
  IG_DECLARE_META(igVertexBlendMatrixListAttr)

 public:
  // Fills the cache from the list (growing it when the list grew) and
  // sends it with setBlendMatrices.
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext*) override {}

  // Keeps both transforms; the transform counts as identity when each
  // element is within 1e-6 of the identity's.
  void setSkeletonTransforms(const Math::igMatrix44f& transform, const Math::igMatrix44f& inverse);

  // Frees the cache.
  void userRelease() override;

  Utils::igMatrixObjectList* _matrixList;
  alignas(16) Math::igMatrix44f _skeletonTransform;
  alignas(16) Math::igMatrix44f _skeletonInverseTransform;
  Math::igMatrix44f* _matrixCache;
  bool _isSkeletonTransformIdentity;
  bool _isSkeletonTransformSet;
  // Matrices the cache holds; -1 before the first cache.
  int _currentMatrixCount;
};

class igVertexBlendStateAttr : public igVisualAttribute {
  IG_DECLARE_META(igVertexBlendStateAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;
  // Inline record in every mode: the enabled byte.
  bool recordToDisplayList(igDisplayListWriter* writer) override;
  virtual void setEnabled(bool enabled);

  bool _enabled;
};

class igVertexPipelineModeAttr : public igVisualAttribute {
  IG_DECLARE_META(igVertexPipelineModeAttr)

 public:
  void apply(Gfx::igVisualContext* context) override;
  void capture(Gfx::igVisualContext* context) override;

  Gfx::IG_GFX_VERTEX_PIPELINE_MODE _mode;
};

}  // namespace Gap::Attrs
