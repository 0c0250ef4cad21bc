#include "tools/discgen/igDiscMotion.h"

#include <cmath>
#include <iterator>
#include <span>

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igQuaternionf.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igCompressedAnimationSequenceQS.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/utils/igDataPumpSource.h"
#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg::discgen {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The rotation by `degrees` about the axis (0 x, 2 z).
Math::igQuaternionf rotation(int axis, float degrees) {
  const float half = 0.5f * degrees * kDegreesToRadians;
  Math::igQuaternionf q{0.0f, 0.0f, 0.0f, std::cos(half)};
  (axis == 0 ? q.x : q.z) = std::sin(half);
  return q;
}

// The full-precision rotation keys of one bone of a motion: `upper` picks
// the bone's column of the keys.
igTransformSequence1_5* makeSequence(std::span<const MotionKey> keys, int axis, bool upper) {
  auto* sequence = igTransformSequence1_5::instantiateFromPool(nullptr);
  if (!sequence) return nullptr;
  sequence->setDrivenChannels(2);
  sequence->setKeyCount(static_cast<int>(keys.size()));
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const int i = static_cast<int>(k);
    sequence->setKeyTime(i, keys[k].time);
    sequence->setQuaternionKey(i, rotation(axis, upper ? keys[k].upper : keys[k].lower));
  }
  sequence->_playMode = Utils::IG_UTILS_PLAY_MODE_REPEAT;
  sequence->setAnimationDuration(keys.back().time - keys.front().time);
  return sequence;
}

// A track of the bone named `bone` playing `source` (which it takes).
void appendTrack(igAnimation* animation, const char* bone, igTransformSource* source) {
  auto* track = makeNamed<igAnimationTrack>("igAnimationTrack", bone);
  track->_source = source;
  animation->_trackList->append(track);
  track->release();
}

// A motion of the keys as 16-bit compressed tracks, one per bone.
igAnimation* makeCompressedMotion(const char* name, std::span<const MotionKey> keys, int axis) {
  auto* animation = makeNamed<igAnimation>("igAnimation", name);
  if (!animation) return nullptr;
  for (const bool upper : {true, false}) {
    igTransformSequence1_5* sequence = makeSequence(keys, axis, upper);
    auto* track = igCompressedAnimationSequenceQS::instantiateFromPool(nullptr);
    if (!sequence || !track) {
      Core::igObject::releaseIfSet(sequence);
      Core::igObject::releaseIfSet(track);
      animation->release();
      return nullptr;
    }
    track->buildFromSequence(sequence);
    sequence->release();
    appendTrack(animation, upper ? "upper" : "lower", track);
  }
  animation->_startTime = keys.front().time;
  animation->_duration = keys.back().time - keys.front().time;
  return animation;
}

}  // namespace

igAnimationDatabase* buildMotions(igSkeleton* skeleton) {
  auto* database = makeNamed<igAnimationDatabase>("igAnimationDatabase", kMotionsName);
  igAnimation* bend = makeCompressedMotion(kBendMotion, kBendKeys, 2);
  if (!database || !skeleton || !bend) {
    Core::igObject::releaseIfSet(database);
    Core::igObject::releaseIfSet(bend);
    return nullptr;
  }
  database->_skeletonList->append(skeleton);
  database->_animationList->append(bend);
  bend->release();
  return database;
}

igSceneInfo* buildProp(igAnimationDatabase* motions) {
  auto* bend = motions && motions->_animationList->getCount() > 0
                   ? static_cast<igAnimation*>(motions->_animationList->get(0))
                   : nullptr;
  igAnimationTrack* track = bend ? bend->getTrack(0) : nullptr;
  if (!track || !track->_source) return nullptr;
  auto* root = makeNode<igGroup>("igGroup", "testProp");
  auto* follower = makeNode<igTransform>("igTransform", "follower", root);
  track->_source->addRef();
  follower->_transformInput = track->_source;
  makeGeometry("propBox", makeBoxAttr({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, rgba(240, 200, 40)), follower);
  auto* info = makeNamed<igSceneInfo>("igSceneInfo", "testProp");
  info->setSceneGraph(root);
  root->release();
  return info;
}

}  // namespace Gap::Sg::discgen
