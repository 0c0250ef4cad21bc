// One track of a Keyflow stream presented as a transform source: every
// evaluation asks the stream's source for track `_trackId`.
#pragma once

#include "engine/sg/igKeyflowAnimationSource.h"
#include "engine/sg/igTransformSource.h"

namespace Gap::Sg {

class igKeyflowTransformSource : public igTransformSource {
  IG_DECLARE_META(igKeyflowTransformSource)

 public:
  // Each forwards to `_keyflowAnimationSource` with `_trackId`; 0 without a
  // source.
  int getMatrix(Math::igMatrix44f& out, int64_t time) override;
  int getMatrixAt(Math::igMatrix44f& out, int64_t time) override;
  int getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale, int64_t time,
                   int* keyHint) override;
  int sampleTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale, int64_t time,
                      int* keyHint) override;
  // Translation and rotation, always.
  unsigned int getDrivenChannels() override;
  // The stream starts at 0 and ends after the source's duration (0 without a
  // source).
  int64_t getEndTime() override;

  // Reflected fields.
  int _trackId;
  igKeyflowAnimationSource* _keyflowAnimationSource;
};

}  // namespace Gap::Sg
