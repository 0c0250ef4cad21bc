/*
 * Builds matrices that place nodes, and transforms that an attached sequence moves through such
 * matrices.
 */
#include "tools/discgen/KruHubSceneParts.h"

#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/utils/igDataPumpSource.h"
#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg::discgen {

Math::igMatrix44f placedMatrix(const Math::igVec3f& at, float yawDegrees, float scale) {
  Math::igMatrix44f m;
  Math::igMatrix44f::makeEulerRotation(m, 0.0f, yawDegrees * 0.017453292f, 0.0f);
  // Scales the three axis rows but leaves indices 3, 7 and 11 as they are. The translation is set
  // afterwards, so `at` is not scaled.
  for (int i = 0; i < 12; ++i) m.m[i] *= (i % 4 == 3) ? 1.0f : scale;
  Math::igMatrix44f::setTranslation(m, at);
  return m;
}

Math::igMatrix44f lookingMatrix(const Math::igVec3f& eye, const Math::igVec3f& target) {
  Math::igMatrix44f view, place;
  Math::igMatrix44f::makeLookAt(view, eye, target, Math::igVec3f(0, 1, 0));
  // The rigid inverse is enough because a look-at view only turns and moves.
  Math::igMatrix44f::invertRigid(place, view);
  return place;
}

igTransform* makeKeyedTransform(const char* name, const std::vector<TransformKey>& keys, int64_t duration, bool repeat,
                                igGroup* parent) {
  auto* transform = makeNode<igTransform>("igTransform", name, parent);
  auto* sequence = igTransformSequence1_5::instantiateFromPool(nullptr);
  sequence->setDrivenChannels(igTransformSource::kTranslationChannel | igTransformSource::kRotationChannel |
                              igTransformSource::kScaleChannel);
  sequence->setKeyCount(static_cast<int>(keys.size()));
  int k = 0;
  for (const TransformKey& key : keys) {
    sequence->setKeyTime(k, key.time);
    sequence->setKeyMatrix(k, key.matrix);
    ++k;
  }
  // Repeating starts again from the first key; clamping holds the last pose.
  sequence->_playMode = repeat ? Utils::IG_UTILS_PLAY_MODE_REPEAT : Utils::IG_UTILS_PLAY_MODE_CLAMP;
  sequence->setAnimationDuration(duration);
  transform->_transformInput = sequence;  // takes the maker's reference
  // Gives the transform its first key's pose before the sequence has run; without keys it keeps
  // the matrix it was made with.
  if (!keys.empty()) transform->_m = keys.front().matrix;
  return transform;
}

}  // namespace Gap::Sg::discgen
