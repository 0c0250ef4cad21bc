// The generated singer's motion files: animation databases holding a copy
// of their actor's skeleton (igDiscSinger.h) and looping animations, each
// bone's track a rotation about one axis swinging on a sine, stored as
// 16-bit compressed tracks.
#pragma once

#include <cstdint>
#include <span>

namespace Gap::Sg {
class igAnimationDatabase;
}

namespace Gap::Sg::discgen {

// Data archive ids: the body's motion sets, the first singer's (row 0 of
// the motion catalogue) and the second singer's of a duet (the first + 4),
// whose motions are the first's mirrored left to right; the head's face
// motions of a set (set + face value + 1, face values 0-2); the head's
// motions when a song names none.
inline constexpr int kSingerMotionSets[] = {1656, 1660};
inline constexpr int kSingerMotionSetCount = 2;
inline constexpr int kSingerFaceValues = 3;
constexpr int singerFaceMotionFile(int set, int face) { return kSingerMotionSets[set] + face + 1; }
// The first singer's set and face motion files, by name.
inline constexpr int kSingerMotionFile = kSingerMotionSets[0];
inline constexpr int kSingerFaceMotionFiles[] = {singerFaceMotionFile(0, 0), singerFaceMotionFile(0, 1),
                                                 singerFaceMotionFile(0, 2)};
inline constexpr int kSingerHeadFallbackFile = 2334;

// A bone's rotation about `axis` (0 x, 1 y, 2 z) in degrees at time t of a
// motion lasting d: base + amplitude sin(2 pi cycles t / d + phase).
struct SingerSwing {
  const char* bone;
  int axis;
  float base, amplitude, cycles, phase;
};

// A motion: its name, its length in units of compressed track time (2^23
// ns; keys fall every kSingerKeyStep units) and its bones' swings, one
// swing a bone. Written with one track for every bone but bone 0, in
// bone order; bones without a swing keep their rest pose.
struct SingerMotion {
  const char* name;
  int units;
  std::span<const SingerSwing> swings;
};
inline constexpr int kSingerKeyStep = 8;

// The body's motions of set 0 or 1, in file order: 0 the idle motion, 1-6
// the result motions, 6 and on the script motions.
std::span<const SingerMotion> singerBodyMotions(int set);
// The head's face motions for face value 0-2, as many as the body's, so
// that the head follows every motion change of the body.
std::span<const SingerMotion> singerFaceMotions(int face);
// The head's one still motion of the fallback file.
std::span<const SingerMotion> singerHeadFallbackMotions();

// The angle of a swing at key k of the motion, in degrees.
float singerSwingDegrees(const SingerSwing& swing, const SingerMotion& motion, int key);

// New databases (the caller releases them); null when a class is missing.
igAnimationDatabase* buildSingerBodyMotions(int set);
igAnimationDatabase* buildSingerFaceMotions(int set, int face);
igAnimationDatabase* buildSingerHeadFallback();
// A motion file of the body's skeleton (head false) or the head's holding
// `motions` in order; null when a class is missing.
igAnimationDatabase* buildSingerMotionFile(const char* name, bool head, std::span<const SingerMotion> motions);

}  // namespace Gap::Sg::discgen
