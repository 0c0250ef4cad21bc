// An animation stored as one Keyflow-compressed stream: every track of a
// clip is decoded from it at once into the current decoding context.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igQuaternionf.h"
#include "engine/math/igVec3f.h"
#include "engine/utils/igDataPumpSource.h"

namespace Gap::Sg {

class igKeyflowAnimationSource : public Core::igObject {
  IG_DECLARE_META(igKeyflowAnimationSource)

 public:
  // The decoder's shared state, made when the class is registered and
  // dropped by the Core's clean-up. The decoder comes with the animation
  // services; until then there is nothing to make.
  static void setupClass();
  static void initializeDecoder();
  static void releaseDecoder();

  // --- Own operations (decoding comes with the animation services: until
  // then the matrix is the identity and nothing is written) ----------------
  // Track `track`'s local matrix at `time`; answers 1.
  virtual int getMatrix(Math::igMatrix44f& out, int64_t time, int track);
  // The same as getMatrix.
  virtual int getMatrixAt(Math::igMatrix44f& out, int64_t time, int track);
  // Track `track`'s rotation and translation at `time` into the outputs
  // given; answers 1.
  virtual int getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale,
                           int64_t time, int track);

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
