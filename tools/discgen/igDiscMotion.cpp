/*
 * Builds the test character's two motions by different routes and a prop driven by one of them.
 * The bend goes from full-precision keys to compressed tracks, while the sway is sampled at a
 * fixed rate and encoded into one stream that both of its tracks read. Each motion lists its
 * "upper" track before its "lower" one, and the database lists the bend before the sway. buildProp
 * relies on both orders, since it picks its source by position.
 */
#include "tools/discgen/igDiscMotion.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igQuaternionf.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igCompressedAnimationSequenceQS.h"
#include "engine/sg/igKeyflowAnimationSource.h"
#include "engine/sg/igKeyflowTransformSource.h"
#include "engine/sg/igSceneInfo.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/utils/igDataPumpSource.h"
#include "tools/discgen/igDiscCharacter.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igKeyflowEncoder.h"

namespace Gap::Sg::discgen {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr double kPi = 3.14159265358979323846;

// The rotation by `degrees` about the axis (0 x, 2 z).
Math::igQuaternionf rotation(int axis, float degrees) {
  // A quaternion holds the sine and cosine of half the angle: 90 degrees about z gives z and w of
  // about 0.707 each.
  const float half = 0.5f * degrees * kDegreesToRadians;
  Math::igQuaternionf q{0.0f, 0.0f, 0.0f, std::cos(half)};
  (axis == 0 ? q.x : q.z) = std::sin(half);
  return q;
}

// The full-precision rotation keys of one bone of a motion: `upper` picks
// the bone's column of the keys.
igTransformSequence1_5* makeSequence(std::span<const MotionKey> keys, int axis, bool upper) {
  // The keys must not be empty, as the duration is read from the first and last of them.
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
  // Takes over the caller's reference without adding one, so the caller must not release `source`
  // afterwards.
  track->_source = source;
  animation->_trackList->append(track);
  // The list holds the track from here on, so the reference from its creation is given up.
  track->release();
}

// A motion of the keys as 16-bit compressed tracks, one per bone.
igAnimation* makeCompressedMotion(const char* name, std::span<const MotionKey> keys, int axis) {
  auto* animation = makeNamed<igAnimation>("igAnimation", name);
  if (!animation) return nullptr;
  // "upper" goes first and so becomes track 0, the one buildProp asks for.
  for (const bool upper : {true, false}) {
    igTransformSequence1_5* sequence = makeSequence(keys, axis, upper);
    auto* track = igCompressedAnimationSequenceQS::instantiateFromPool(nullptr);
    if (!sequence || !track) {
      // Either of the two may be the one that failed, so both are released if set; releasing the
      // animation also lets go of a track appended in the first pass.
      Core::igObject::releaseIfSet(sequence);
      Core::igObject::releaseIfSet(track);
      animation->release();
      return nullptr;
    }
    track->buildFromSequence(sequence);
    // The full-precision sequence is only the input of the compression and isn't kept.
    sequence->release();
    appendTrack(animation, upper ? "upper" : "lower", track);
  }
  animation->_startTime = keys.front().time;
  animation->_duration = keys.back().time - keys.front().time;
  return animation;
}

// "sway" as one Keyflow stream of two tracks ("upper" is track 0), each
// presented to its animation track by a transform source.
igAnimation* makeSwayMotion() {
  igKeyflowClip clip;
  clip._sampleRate = kSwayRate;
  // The order of this loop fixes the track numbers in the stream: "upper" is 0 and "lower" 1,
  // which the _trackId values set further down must match.
  for (const bool upper : {true, false}) {
    std::vector<igKeyflowSample>& samples = clip._tracks.emplace_back();
    for (int s = 0; s < kSwaySamples; ++s) {
      const Math::igQuaternionf q = rotation(0, swayDegrees(upper, s));
      // Each sample also carries a translation, held at one bone length up the y axis, so the
      // bones turn without leaving their joints.
      samples.push_back({{q.x, q.y, q.z, q.w}, {0.0f, kCharacterBoneLength, 0.0f}});
    }
  }
  const std::vector<uint8_t> stream = encodeKeyflowStream(clip);
  auto* animation = makeNamed<igAnimation>("igAnimation", kSwayMotion);
  auto* source = igKeyflowAnimationSource::instantiateFromPool(nullptr);
  char* bytes =
      source ? allocateFieldBlock<char>(source, "_keyflowAnimationStream", static_cast<int>(stream.size())) : nullptr;
  if (stream.empty() || !animation || !bytes) {
    Core::igObject::releaseIfSet(animation);
    Core::igObject::releaseIfSet(source);
    return nullptr;
  }
  // The encoded bytes are copied into the source's block because the vector ends with this
  // function.
  std::memcpy(bytes, stream.data(), stream.size());
  source->_playMode = Utils::IG_UTILS_PLAY_MODE_REPEAT;
  for (const bool upper : {true, false}) {
    auto* track = igKeyflowTransformSource::instantiateFromPool(nullptr);
    track->_trackId = upper ? 0 : 1;
    // Each of the two tracks holds its own reference to the one source; the release after the loop
    // gives up the creating reference and leaves the tracks as its holders.
    source->addRef();
    track->_keyflowAnimationSource = source;
    appendTrack(animation, upper ? "upper" : "lower", track);
  }
  source->release();
  animation->_startTime = 0;
  // One interval fewer than there are samples, as the last sample lies at the very end of the
  // motion.
  animation->_duration = kSwaySampleTime * (kSwaySamples - 1);
  return animation;
}

}  // namespace

// One full sine turn over the samples, with the two bones bending opposite ways, up to 25 and 20
// degrees. The first and last samples are both at rest (phase 0 and 2 pi), so the repeating motion
// closes without a jump.
float swayDegrees(bool upper, int sample) {
  const double phase = 2.0 * kPi * sample / static_cast<double>(kSwaySamples - 1);
  return static_cast<float>((upper ? 25.0 : -20.0) * std::sin(phase));
}

igAnimationDatabase* buildMotions(igSkeleton* skeleton) {
  auto* database = makeNamed<igAnimationDatabase>("igAnimationDatabase", kMotionsName);
  igAnimation* motions[] = {makeCompressedMotion(kBendMotion, kBendKeys, 2), makeSwayMotion()};
  // Both motions are built before anything is checked, so this one exit has to release whichever
  // of the objects were made.
  if (!database || !skeleton || !motions[0] || !motions[1]) {
    Core::igObject::releaseIfSet(database);
    for (igAnimation* motion : motions) Core::igObject::releaseIfSet(motion);
    return nullptr;
  }
  database->_skeletonList->append(skeleton);
  for (igAnimation* motion : motions) adopt(database->_animationList, motion);
  return database;
}

// Needs the database as buildMotions fills it, with the bend as its first animation; a null or
// empty database, or a first track without a source, gives null before any node is made.
igSceneInfo* buildProp(igAnimationDatabase* motions) {
  auto* bend = motions && motions->_animationList->getCount() > 0
                   ? static_cast<igAnimation*>(motions->_animationList->get(0))
                   : nullptr;
  igAnimationTrack* track = bend ? bend->getTrack(0) : nullptr;
  if (!track || !track->_source) return nullptr;
  auto* root = makeNode<igGroup>("igGroup", "testProp");
  auto* follower = makeNode<igTransform>("igTransform", "follower", root);
  // The follower shares the source with the animation's track instead of copying it, so it needs a
  // reference of its own to outlast the database.
  track->_source->addRef();
  follower->_transformInput = track->_source;
  makeGeometry("propBox", makeBoxAttr({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, rgba(240, 200, 40)), follower);
  auto* info = makeNamed<igSceneInfo>("igSceneInfo", "testProp");
  info->setSceneGraph(root);
  root->release();
  return info;
}

}  // namespace Gap::Sg::discgen
