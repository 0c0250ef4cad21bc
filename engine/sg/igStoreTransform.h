// Groups that capture the traversal's matrices while their subtree is
// visited, for compiled static graphs to patch.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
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

class igCommonTraversal;
class igTraversal;

class igStoreTransform : public igGroup {
  IG_DECLARE_META(igStoreTransform)

 public:
  // Command bytes of the matrix data words a render list holds.
  static constexpr uint32_t kWorldMatrixCommand = 0x3B;
  static constexpr uint32_t kTextureMatrixCommand = 0x41;
  static constexpr uint32_t kBoneMatrixCommand = 0x2B;
  // The upper 24 bits of 1.0f.
  static constexpr uint32_t kForcedOneBits = 0x3F8000;
  // Words of one copy of a single-matrix block (its 12 data words first).
  static constexpr int kMatrixCopyWords = 15;
  // Words of one copy of a block of n bone matrices (their data words first).
  static constexpr int blendCopyWords(int n) { return 12 * n + 3; }

  // --- Virtual operation after igGroup's -----------------------------------
  // Stores the drawing pass's current model-view matrix before the children
  // are visited: into `_pMatrix` when set, else as world-matrix words into
  // this frame's copy at `_pRawMatrix`. Other passes store nothing.
  virtual void record(igTraversal* traversal);

  // The 12 data words of `m` (the three columns of its four rows), each the
  // command byte over the element's upper 24 bits.
  static void writeMatrixWords(uint32_t* words, const Math::igMatrix44f& m, uint32_t command);

 protected:
  // The copy of the render list's matrix blocks the context says is written
  // this frame, and in *decode the decode matrix of `geometryList` (position
  // or, for `texture`, texture decode) or null; -1 without a console
  // context.
  int writtenCopy(igTraversal* traversal, int geometryList, bool texture, Math::igMatrix44f** decode);
  // `m` as command words at `_pRawMatrix` in the copy the context says is
  // written this frame, after the decode matrix of `geometryList` (position
  // or, for `texture`, texture decode) when the context has one: D x m.
  // Answers the words written; null without a console context.
  uint32_t* writeRawMatrix(igTraversal* traversal, const Math::igMatrix44f& m, uint32_t command, int geometryList,
                           bool texture = false);

 public:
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
  // Into `_attr` while it is kept, else as igStoreTransform does (with the
  // geometry's decode matrix).
  void record(igTraversal* traversal) override;

  Attrs::igModelViewMatrixAttr* _attr = nullptr;
  int _geometryRenderListHandle;
};

// Records the top texture matrix (unit 0).
class igTextureTransformRecorder : public igStoreTransform {
  IG_DECLARE_META(igTextureTransformRecorder)

 public:
  // Nothing while no texture matrix (unit 0) is pushed; else the top one
  // into `_attr`, `_pMatrix` or texture-matrix words whose last element is
  // forced to 1.
  void record(igTraversal* traversal) override;

  Attrs::igTextureMatrixAttr* _attr = nullptr;
  int _geometryRenderListHandle;
};

// Records the selected matrices of the last blend palette.
class igBlendTransformRecorder : public igStoreTransform {
  IG_DECLARE_META(igBlendTransformRecorder)

 public:
  // Nothing without a blend palette; else the palette's matrices at
  // `_blendMatrixIndices`, in order (the identity for an index the palette
  // does not hold), into `_attr`'s matrix cache (as many as it has room
  // for), consecutive matrices at `_pMatrix`, or bone-matrix words (after
  // the geometry's decode matrix) into this frame's copy of the block at
  // `_pRawMatrix`. Binding leaves a recorder with more indices than its
  // block holds unbound.
  void record(igTraversal* traversal) override;

  Core::igIntList* _blendMatrixIndices = nullptr;
  Attrs::igBlendMatricesAttr* _attr = nullptr;
  int _geometryRenderListHandle;
};

// Records one bone matrix of the last bone palette as the model-view matrix:
// its `_blendMatrixIndices` is a single index, not a list.
class igBlendModelViewTransformRecorder : public igModelViewTransformRecorder {
  IG_DECLARE_META(igBlendModelViewTransformRecorder)

 public:
  // Nothing without a bone palette; else bone `_blendMatrixIndices` placed
  // by bone 0 (the actor's model-view), P[k] x P[0], or bone 0 alone for an
  // index below 1 or one the palette does not hold, into `_attr`,
  // `_pMatrix` or world-matrix words as igModelViewTransformRecorder does.
  void record(igTraversal* traversal) override;

  int _blendMatrixIndices;
};

}  // namespace Gap::Sg
