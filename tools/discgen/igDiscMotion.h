// The generator's motions for the test character (igDiscCharacter.h): an
// animation database naming the character's skeleton, with "bend" as 16-bit
// compressed tracks and "sway" as one Keyflow stream, the form a motion file
// takes.
#pragma once

#include <cstdint>

namespace Gap::Sg {
class igAnimationDatabase;
class igSceneInfo;
class igSkeleton;
}  // namespace Gap::Sg

namespace Gap::Sg::discgen {

inline constexpr const char* kMotionsName = "testActorMotions";
inline constexpr const char* kBendMotion = "bend";
inline constexpr const char* kSwayMotion = "sway";

// Key times are whole units of packed track time (2^23 ns), so that the
// compressed tracks keep them exactly.
inline constexpr int64_t kMotionTimeUnit = int64_t{1} << 23;

// One key of a motion: its time and the rotation of "upper" and "lower"
// (about z), in degrees.
struct MotionKey {
  int64_t time;
  float upper;
  float lower;
};

// "bend": the strip curls to one side and back over five keys.
inline constexpr MotionKey kBendKeys[] = {{0, 0.0f, 0.0f},
                                          {30 * kMotionTimeUnit, 20.0f, 15.0f},
                                          {60 * kMotionTimeUnit, 40.0f, 30.0f},
                                          {90 * kMotionTimeUnit, 20.0f, 15.0f},
                                          {120 * kMotionTimeUnit, 0.0f, 0.0f}};
// "sway": the strip leans forward and back about x, one cycle over
// kSwaySamples samples, one every kSwaySampleTime (four units of packed
// time, so that samples fall on whole units of every track's clock): at
// sample s, "upper" by 25 sin(2 pi s / 30) degrees and "lower" by
// -20 sin(2 pi s / 30); both keep their rest translation (0, 1, 0).
inline constexpr int kSwaySamples = 31;
inline constexpr int64_t kSwaySampleTime = 4 * kMotionTimeUnit;
// Samples a second: 10^9 / 2^25, exact as a float.
inline constexpr float kSwayRate = 1953125.0f / 65536.0f;
float swayDegrees(bool upper, int sample);

// A new database named kMotionsName (the caller releases it) whose skeleton
// list holds `skeleton` (retained) and whose animations drive its bones
// "upper" and "lower", "bend" first; null when a class is missing or a track cannot be
// built.
igAnimationDatabase* buildMotions(igSkeleton* skeleton);

// A new scene info named "testProp" (the caller releases it): under the
// root group "testProp", the transform "follower" takes its matrix from
// the source of the first track ("upper") of the first motion ("bend") of
// `motions`, and carries the box "propBox". Null without that track.
igSceneInfo* buildProp(igAnimationDatabase* motions);

}  // namespace Gap::Sg::discgen
