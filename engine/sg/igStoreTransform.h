// Groups that capture the traversal's matrices while their subtree is
// visited, for compiled static graphs to patch.
#pragma once

#include "engine/sg/igGroup.h"

namespace Gap::Attrs {
class igBlendMatricesAttr;
class igModelViewMatrixAttr;
class igTextureMatrixAttr;
}  // namespace Gap::Attrs

namespace Gap::Core {
class igIntList;
}  // namespace Gap::Core

namespace Gap::Sg {

class igTraversal;

class igStoreTransform : public igGroup {
  IG_DECLARE_META(igStoreTransform)

 public:
  // --- Virtual operation after igGroup's -----------------------------------
  // Stores the traversal's current matrix state before the children are
  // visited. The recording comes with the scene-graph core; until then
  // nothing is stored.
  virtual void record(igTraversal* traversal);

  // Reflected fields (run-time): where the matrix goes, the command words
  // inside a render list, and the list's handle (or the recorder's ordinal
  // before binding).
  void* _pMatrix = nullptr;
  void* _pRawMatrix = nullptr;
  int _renderListHandle;
};

// Records the current model-view matrix.
class igModelViewTransformRecorder : public igStoreTransform {
  IG_DECLARE_META(igModelViewTransformRecorder)

 public:
  Attrs::igModelViewMatrixAttr* _attr = nullptr;
  int _geometryRenderListHandle;
};

// Records the top texture matrix (unit 0).
class igTextureTransformRecorder : public igStoreTransform {
  IG_DECLARE_META(igTextureTransformRecorder)

 public:
  Attrs::igTextureMatrixAttr* _attr = nullptr;
  int _geometryRenderListHandle;
};

// Records the selected matrices of the last blend palette.
class igBlendTransformRecorder : public igStoreTransform {
  IG_DECLARE_META(igBlendTransformRecorder)

 public:
  Core::igIntList* _blendMatrixIndices = nullptr;
  Attrs::igBlendMatricesAttr* _attr = nullptr;
  int _geometryRenderListHandle;
};

// Records one bone matrix of the last bone palette as the model-view matrix:
// its `_blendMatrixIndices` is a single index, not a list.
class igBlendModelViewTransformRecorder : public igModelViewTransformRecorder {
  IG_DECLARE_META(igBlendModelViewTransformRecorder)

 public:
  int _blendMatrixIndices;
};

}  // namespace Gap::Sg
