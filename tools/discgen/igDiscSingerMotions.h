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

// Data archive ids: the body's motion set (row 0 of the motion catalogue),
// the head's face motions of that set (set + face value + 1, face values
// 0-2) and the head's motions when a song names none.
inline constexpr int kSingerMotionFile = 1656;
inline constexpr int kSingerFaceMotionFiles[] = {1657, 1658, 1659};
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
// swing a bone.
struct SingerMotion {
  const char* name;
  int units;
  std::span<const SingerSwing> swings;
};
inline constexpr int kSingerKeyStep = 8;

// The body's motions, in file order: 0 the idle motion, 1-6 the result
// motions, 6 and on the script motions.
std::span<const SingerMotion> singerBodyMotions();
// The head's face motions for face value 0-2, as many as the body's, so
// that the head follows every motion change of the body.
std::span<const SingerMotion> singerFaceMotions(int face);
// The head's one still motion of the fallback file.
std::span<const SingerMotion> singerHeadFallbackMotions();

// The angle of a swing at key k of the motion, in degrees.
float singerSwingDegrees(const SingerSwing& swing, const SingerMotion& motion, int key);

// New databases (the caller releases them); null when a class is missing.
igAnimationDatabase* buildSingerBodyMotions();
igAnimationDatabase* buildSingerFaceMotions(int face);
igAnimationDatabase* buildSingerHeadFallback();

}  // namespace Gap::Sg::discgen
