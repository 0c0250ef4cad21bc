/*
 * Turns tables of sine swings into animation databases. The first singer's body motions are
 * constants; the mirrored set and the head's face motions are derived from them once, on first
 * use, and kept in function-local statics. Each build function picks a skeleton, its bones and a
 * list of motions for makeMotionFile, which goes down through makeMotion (one animation a motion),
 * makeTrack (one compressed track a swing) and singerSwingDegrees (one angle a key). A failure on
 * the way down comes back as null, and the callers above drop what they had built.
 */
#include "tools/discgen/igDiscSingerMotions.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igQuaternionf.h"
#include "engine/math/igVec4f.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igCompressedAnimationSequenceQS.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTransformSequence.h"
#include "engine/utils/igDataPumpSource.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/discgen/igDiscShapes.h"
#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Body motions. Arms hang along -y; a positive angle turns clockwise seen
// from the axis' positive end: -z turns the left arm out and up, +z the
// right one; +x swings an arm forward; -x bows the hip forward.
constexpr SingerSwing kIdle[] = {
    {"hip", 2, 0, -3, 1, 0}, {"L_arm", 2, -8, -4, 1, 0}, {"R_arm", 2, 8, -4, 1, 0}, {"neck", 0, 0, -4, 1, 1.5f}};
// Opposite bases raise both arms, while equal amplitudes turn both the same way: at the sine's
// peak the left arm is at -165 degrees and the right one at 135, so the pair sways sideways
// instead of opening and closing.
constexpr SingerSwing kCheer[] = {
    {"L_arm", 2, -150, -15, 2, 0}, {"R_arm", 2, 150, -15, 2, 0}, {"neck", 0, 10, -5, 2, 0}};
constexpr SingerSwing kWave[] = {{"R_arm", 2, 150, -20, 3, 0}, {"L_arm", 2, -10, -3, 1, 0}, {"hip", 2, 0, -4, 1, 0}};
constexpr SingerSwing kBow[] = {
    {"hip", 0, -25, -15, 1, 0}, {"neck", 0, -10, -5, 1, 0}, {"L_arm", 0, 10, -5, 1, 0}, {"R_arm", 0, 10, -5, 1, 0}};
constexpr SingerSwing kSad[] = {
    {"neck", 0, -25, -3, 1, 0}, {"hip", 0, -6, -2, 1, 0}, {"L_arm", 2, -3, -2, 1, 0}, {"R_arm", 2, 3, -2, 1, 0}};
constexpr SingerSwing kTwist[] = {{"hip", 1, 0, -45, 1, 0}, {"L_arm", 2, -60, -20, 2, 0}, {"R_arm", 2, 60, -20, 2, 0}};
constexpr SingerSwing kPoint[] = {{"R_arm", 0, 90, -10, 1, 0}, {"L_arm", 2, -15, -5, 1, 0}, {"hip", 1, 10, -5, 1, 0}};
// A phase of pi flips the sine, so each leg swings against the other leg and together with the arm
// of the other side.
constexpr SingerSwing kStep[] = {{"hip", 2, 0, -8, 2, 0},
                                 {"L_leg", 0, 0, -20, 2, 0},
                                 {"R_leg", 0, 0, -20, 2, 3.14159f},
                                 {"L_arm", 0, 0, -25, 2, 3.14159f},
                                 {"R_arm", 0, 0, -25, 2, 0}};
// At 120 units there are 15 key steps for 4 cycles, 3.75 steps a cycle: the left arm is at 60,
// about 89.8 and about 53.8 degrees at keys 0, 1 and 2.
constexpr SingerSwing kPump[] = {
    {"L_arm", 0, 60, 30, 4, 0}, {"R_arm", 0, 60, 30, 4, 3.14159f}, {"neck", 0, 0, 6, 4, 0}};
constexpr SingerSwing kTurn[] = {{"hip", 1, 0, -60, 1, 0}, {"L_arm", 2, -70, -10, 2, 0}, {"R_arm", 2, 70, -10, 2, 0}};
constexpr SingerSwing kReach[] = {{"R_arm", 0, 100, -20, 1, 0}, {"L_arm", 2, -20, -5, 1, 0}, {"neck", 0, 10, -5, 1, 0}};

// A row's position is its number in the motion file, and the derived tables follow it, so adding
// or moving a row changes the mirrored set and the head's files too. Units should be a multiple of
// kSingerKeyStep, or the last key falls before the end; cycles should be whole, or the loop jumps
// where it restarts.
constexpr SingerMotion kBodyMotions[] = {
    {"idle", 240, kIdle},      {"result_cheer", 240, kCheer}, {"result_wave", 240, kWave}, {"result_bow", 240, kBow},
    {"result_sad", 240, kSad}, {"result_twist", 240, kTwist}, {"point", 240, kPoint},      {"step", 240, kStep},
    {"pump", 120, kPump},      {"turn", 240, kTurn},          {"reach", 240, kReach},
};
constexpr int kBodyMotionCount = static_cast<int>(std::size(kBodyMotions));

// The head's motions turn "head_ref": face 0 tilts, face 1 nods, face 2
// shakes, with one more cycle each motion index.
struct FaceMotions {
  // SingerMotion only points at its name and swings, so the generated text and swings need storage
  // of their own beside it.
  std::array<std::string, kBodyMotionCount> names;
  std::array<SingerSwing, kBodyMotionCount> swings;
  std::array<SingerMotion, kBodyMotionCount> motions;
};

// The face picks the axis and the size of the turn, 4, 6 or 8 degrees; names join both parts, as
// in "face1_result_bow", which has index 3 and so nods four times. Units are copied from the body
// motion, so both loops last equally long. The face is used as an index unchecked and must be 0 to
// 2.
const FaceMotions& faceMotions(int face) {
  static const std::array<FaceMotions, kSingerFaceValues> all = [] {
    std::array<FaceMotions, kSingerFaceValues> made;
    constexpr int kAxis[] = {2, 0, 1};
    constexpr float kAmplitude[] = {4, 6, 8};
    for (std::size_t f = 0; f < made.size(); ++f) {
      for (int i = 0; i < kBodyMotionCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        made[f].names[n] = "face" + std::to_string(f) + "_" + kBodyMotions[n].name;
        made[f].swings[n] = {"head_ref", kAxis[f], 0, kAmplitude[f], static_cast<float>(i + 1), 0};
        made[f].motions[n] = {made[f].names[n].c_str(), kBodyMotions[n].units, {&made[f].swings[n], 1}};
      }
    }
    return made;
  }();
  return all[static_cast<std::size_t>(face)];
}

// The second singer's motions: the first's mirrored in the plane x = 0,
// left and right bones swapped and turns about y and z reversed.
struct MirroredMotions {
  std::array<std::vector<SingerSwing>, kBodyMotionCount> swings;
  std::array<SingerMotion, kBodyMotionCount> motions;
};

// The partner is the body bone whose name differs only in its first letter: "L_arm" gives "R_arm".
// Names without a side, such as "hip", come back unchanged, as does a side bone with no partner in
// kSingerBodyBones.
const char* mirroredBone(const char* bone) {
  const std::string_view name(bone);
  if (name.size() < 2 || name[1] != '_' || (name[0] != 'L' && name[0] != 'R')) return bone;
  for (const SingerBone& other : kSingerBodyBones) {
    const std::string_view candidate(other.name);
    if (candidate.size() == name.size() && candidate[0] != name[0] && candidate.substr(1) == name.substr(1))
      return other.name;
  }
  return bone;
}

const MirroredMotions& mirroredMotions() {
  static const MirroredMotions made = [] {
    MirroredMotions mirrored;
    for (std::size_t m = 0; m < std::size(kBodyMotions); ++m) {
      for (const SingerSwing& swing : kBodyMotions[m].swings) {
        // Mirroring in x = 0 keeps turns about x and reverses the others. The cheer's left arm,
        // base -150 and amplitude -15 about z, becomes a right arm with 150 and 15.
        const float sign = swing.axis == 0 ? 1.0f : -1.0f;
        mirrored.swings[m].push_back({mirroredBone(swing.bone), swing.axis, sign * swing.base, sign * swing.amplitude,
                                      swing.cycles, swing.phase});
      }
      // The span is taken only after the vector is full, because push_back may move the elements.
      mirrored.motions[m] = {kBodyMotions[m].name, kBodyMotions[m].units, mirrored.swings[m]};
    }
    return mirrored;
  }();
  return made;
}

// Base and amplitude 0 give angle 0 at each key, so the head stays still while its bone still has
// a keyed track.
constexpr SingerSwing kStill[] = {{"head_ref", 0, 0, 0, 1, 0}};
constexpr SingerMotion kFallbackMotions[] = {{"headStill", 240, kStill}};

// Unit quaternion for a turn about one main axis: the sine of half the angle on that axis, the
// cosine in w. 90 degrees about x gives about (0.707, 0, 0, 0.707). An axis other than 0 or 1
// counts as z.
Math::igQuaternionf rotation(int axis, float degrees) {
  const float half = 0.5f * degrees * 0.017453292f;
  Math::igQuaternionf q{0.0f, 0.0f, 0.0f, std::cos(half)};
  (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(half);
  return q;
}

// The swing's keys as a compressed track, repeating.
igTransformSource* makeTrack(const SingerSwing& swing, const SingerMotion& motion) {
  // The plain sequence only carries the keys to buildFromSequence and is released afterwards; the
  // caller gets the compressed track.
  auto* sequence = igTransformSequence1_5::instantiateFromPool(nullptr);
  auto* track = igCompressedAnimationSequenceQS::instantiateFromPool(nullptr);
  if (!sequence || !track) {
    Core::igObject::releaseIfSet(sequence);
    Core::igObject::releaseIfSet(track);
    return nullptr;
  }
  // One key more than there are steps, so that both ends have one: 240 units give 31 keys, 120
  // give 16.
  const int keys = motion.units / kSingerKeyStep + 1;
  sequence->setDrivenChannels(2);
  sequence->setKeyCount(keys);
  for (int k = 0; k < keys; ++k) {
    sequence->setKeyTime(k, kMotionTimeUnit * kSingerKeyStep * k);
    sequence->setQuaternionKey(k, rotation(swing.axis, singerSwingDegrees(swing, motion, k)));
  }
  sequence->_playMode = Utils::IG_UTILS_PLAY_MODE_REPEAT;
  // Equals the time of the last key (30 * 8 = 240 units), so the repeat starts again right from
  // the closing key.
  sequence->setAnimationDuration(kMotionTimeUnit * motion.units);
  track->buildFromSequence(sequence);
  sequence->release();
  return track;
}

// The swing of the bone in the motion, or null.
const SingerSwing* swingOf(const SingerMotion& motion, const char* bone) {
  // Names are compared as text, not as pointers. The first match wins, so a second swing for the
  // same bone would have no effect.
  for (const SingerSwing& swing : motion.swings)
    if (std::string_view(swing.bone) == bone) return &swing;
  return nullptr;
}

// One track for every bone but bone 0, in bone order: the combiner poses
// only the bones a motion has tracks for. A bone without a swing keeps its
// rest pose through a constant track (no source, no turn).
igAnimation* makeMotion(const SingerMotion& motion, std::span<const SingerBone> bones) {
  auto* animation = makeNamed<igAnimation>("igAnimation", motion.name);
  if (!animation) return nullptr;
  for (std::size_t b = 1; b < bones.size(); ++b) {
    const SingerSwing* swing = swingOf(motion, bones[b].name);
    igTransformSource* source = swing ? makeTrack(*swing, motion) : nullptr;
    auto* track = makeNamed<igAnimationTrack>("igAnimationTrack", bones[b].name);
    // A null source is an error only if the bone has a swing; without one it marks a constant
    // track.
    if ((swing && !source) || !track) {
      Core::igObject::releaseIfSet(source);
      Core::igObject::releaseIfSet(track);
      animation->release();
      return nullptr;
    }
    track->_source = source;
    track->_constantQuaternion = Math::igVec4f(0.0f, 0.0f, 0.0f, 1.0f);
    // Swinging bones need this as well, since their keys hold rotations only. The bone's offset is
    // in metres and is scaled here.
    track->_constantTranslation = world(Math::igVec3f(bones[b].x, bones[b].y, bones[b].z));
    adopt(animation->_trackList, track);
  }
  animation->_startTime = 0;
  animation->_duration = kMotionTimeUnit * motion.units;
  return animation;
}

// One failed motion drops the whole database, because leaving it out would shift the numbers of
// the motions after it.
igAnimationDatabase* makeMotionFile(const char* name, const char* skeletonName, std::span<const SingerBone> bones,
                                    std::span<const SingerMotion> motions) {
  auto* database = makeNamed<igAnimationDatabase>("igAnimationDatabase", name);
  igSkeleton* skeleton = buildSingerSkeleton(skeletonName, bones);
  if (!database || !skeleton) {
    Core::igObject::releaseIfSet(database);
    Core::igObject::releaseIfSet(skeleton);
    return nullptr;
  }
  adopt(database->_skeletonList, skeleton);
  for (const SingerMotion& motion : motions) {
    igAnimation* animation = makeMotion(motion, bones);
    if (!animation) {
      database->release();
      return nullptr;
    }
    adopt(database->_animationList, animation);
  }
  return database;
}

}  // namespace

// Any set other than 0 gives the mirrored motions.
std::span<const SingerMotion> singerBodyMotions(int set) {
  if (set == 0) return kBodyMotions;
  return mirroredMotions().motions;
}
std::span<const SingerMotion> singerFaceMotions(int face) { return faceMotions(face).motions; }
std::span<const SingerMotion> singerHeadFallbackMotions() { return kFallbackMotions; }

// Key 5 of the bow is at t = 40 / 240 = 1/6, so the hip is at -25 - 15 sin(60 degrees), about -38
// degrees. At the last key t is 1, and with whole cycles the angle is that of key 0 again.
float singerSwingDegrees(const SingerSwing& swing, const SingerMotion& motion, int key) {
  const double t = static_cast<double>(key * kSingerKeyStep) / motion.units;
  return static_cast<float>(swing.base + swing.amplitude * std::sin(2.0 * kPi * swing.cycles * t + swing.phase));
}

igAnimationDatabase* buildSingerBodyMotions(int set) {
  const std::string name = "singerBodyMotions" + std::to_string(set);
  return makeMotionFile(name.c_str(), kSingerBodySkeleton, kSingerBodyBones, singerBodyMotions(set));
}

// The set goes only into the name: both sets get the same head motions for a face, as these are
// not mirrored.
igAnimationDatabase* buildSingerFaceMotions(int set, int face) {
  const std::string name = "singerFaceMotions" + std::to_string(set) + "_" + std::to_string(face);
  return makeMotionFile(name.c_str(), kSingerHeadSkeleton, kSingerHeadBones, singerFaceMotions(face));
}

igAnimationDatabase* buildSingerHeadFallback() {
  return makeMotionFile("singerHeadStill", kSingerHeadSkeleton, kSingerHeadBones, kFallbackMotions);
}

// Swings are looked up by bone, so one that names bone 0 or a bone missing from the chosen
// skeleton is passed over without an error.
igAnimationDatabase* buildSingerMotionFile(const char* name, bool head, std::span<const SingerMotion> motions) {
  if (head) return makeMotionFile(name, kSingerHeadSkeleton, kSingerHeadBones, motions);
  return makeMotionFile(name, kSingerBodySkeleton, kSingerBodyBones, motions);
}

}  // namespace Gap::Sg::discgen
