// An animation stored as one Keyflow-compressed stream: every track of a
// clip is decoded from it at once into the current decoding context.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igQuaternionf.h"
#include "engine/math/igVec3f.h"
#include "engine/sg/igKeyflowDecoder.h"
#include "engine/utils/igDataPumpSource.h"

namespace Gap::Sg {

class igKeyflowAnimationSource : public Core::igObject {
  IG_DECLARE_META(igKeyflowAnimationSource)

 public:
  // The decoder's shared state (the last stream-time division), forgotten by
  // the Core's clean-up.
  static void setupClass();
  static void initializeDecoder();
  static void releaseDecoder();

  // --- Own operations -----------------------------------------------------
  // Track `track`'s local matrix at `time`: the rotation of getTransform
  // with its translation in row 3 (the identity where nothing was sampled).
  // Answers what getTransform answers.
  virtual int getMatrix(Math::igMatrix44f& out, int64_t time, int track);
  // The same as getMatrix.
  virtual int getMatrixAt(Math::igMatrix44f& out, int64_t time, int track);
  // Track `track`'s rotation and translation at `time` (ns; the play mode
  // folds it into the stream), interpolated between the two records the
  // current decoding context holds around it by the rotation and translation
  // methods; the scale is never written. Answers 1; 0 (nothing written) when
  // the current context does not decode this source's stream or has no such
  // track. Only between a Keyflow state's beginEvaluation and endEvaluation.
  virtual int getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale,
                           int64_t time, int track);

  // The checked description of the stream (its bytes are never written);
  // false when there is no stream or it is refused.
  bool prepareStream(igKeyflowStreamInfo& info) const;
  // The stream's duration in ns; 0 when the stream is missing or refused.
  int64_t getDuration() const;

  // A new source interpolates linearly, spherically and linearly.
  void userReset(bool fresh) override;

  // Reflected fields.
  char* _keyflowAnimationStream;
  // Translation, rotation, scale (IG_MATH_INTERPOLATION).
  uint8_t _interpolationMethod[3];
  uint8_t _drivenChannels;
  Utils::IG_UTILS_PLAY_MODE _playMode;
  float _lastUpdateTimef;
  alignas(8) int64_t _lastUpdateTime;
};

}  // namespace Gap::Sg
