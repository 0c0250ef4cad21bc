// A transform source yields a transform (translation, rotation, scale) for a
// time: what animation tracks, combiner bone infos and transform nodes hold.
// Channel bits of the driven-channel query: 1 translation, 2 rotation,
// 8 scale (4: rotation keys held as three components).
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igQuaternionf.h"
#include "engine/math/igVec3f.h"

namespace Gap::Sg {

class igTransformSource : public Core::igObject {
  IG_DECLARE_META(igTransformSource)

 public:
  // Channel bits.
  static constexpr uint8_t kTranslationChannel = 1;
  static constexpr uint8_t kRotationChannel = 2;
  // Rotation keys held as three components.
  static constexpr uint8_t kEulerRotationChannel = 4;
  static constexpr uint8_t kScaleChannel = 8;

  // --- The transform-source interface, after igObject's operations --------
  // The local matrix at `time` (nanoseconds); answers 1. Here: identity.
  virtual int getMatrix(Math::igMatrix44f& out, int64_t time);
  // The same as getMatrix in every source.
  virtual int getMatrixAt(Math::igMatrix44f& out, int64_t time);
  // Rotation, translation and scale at `time` into the outputs given (null:
  // not wanted), with a key hint kept by the caller; answers 1. Here:
  // nothing is written.
  virtual int getTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale,
                           int64_t time, int* keyHint);
  // getTransform with a hint the caller keeps; here it forwards.
  virtual int sampleTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale,
                              int64_t time, int* keyHint);
  // The channel bits the source drives; 0 here.
  virtual unsigned int getDrivenChannels();
  // False here.
  virtual bool isPlain();
  // A source takes no matrix from the node it drives.
  virtual void applyTransform(const Math::igMatrix44f& matrix);
  virtual int64_t getStartTime();
  virtual int64_t getEndTime();
  // Forgets the cached key index; nothing here.
  virtual void resetKeyHint();
};

}  // namespace Gap::Sg
