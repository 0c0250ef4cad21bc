// The plain models around the generated singer, each a scene info:
//   shadow (file 697, played without animation): root "shadow" > blended
//     set "shadowBlend" > "shadowDisc", a flat translucent dark disc in the
//     plane y = 0, centred on the origin (the game places it under the hip
//     at the ground height);
//   eye targets (kSingerEyeTargetFile, played LOOP): root "eyeTargets" >
//     the transforms "eye_L_ctrl" and "eye_R_ctrl", each moving its point
//     in front of the singer along kEyeTargetKeys, each with a small marker;
//   camera guide (file 1355, played without animation; the camera editor's
//     target marker): root "guide" > a white block on the origin and a red,
//     a green and a blue bar along +x, +y and +z from it.
#pragma once

#include <cstdint>

namespace Gap::Sg {
class igSceneInfo;
}

namespace Gap::Sg::discgen {

inline constexpr int kSingerShadowFile = 697;
// Songs name their eye-target files in their record; this is the one the
// generated songs name, an id no catalogue claims (the motion catalogue's
// files run from 1656 to 2183 in steps of 4, with their face files
// between).
inline constexpr int kSingerEyeTargetFile = 2211;
inline constexpr int kCameraGuideFile = 1355;

inline constexpr float kShadowRadius = 0.35f;
inline constexpr int kShadowSegments = 16;

// One key of the eye targets: its time and the left point (x, y, z); the
// right point is the left one moved by kEyeTargetSpacing along x. The last
// key closes the loop where the first began.
struct EyeTargetKey {
  int64_t time;
  float x, y, z;
};
inline constexpr EyeTargetKey kEyeTargetKeys[] = {{0, -1.5f, 1.4f, 2.0f},
                                                  {1000000000, 0.0f, 1.9f, 2.5f},
                                                  {2000000000, 1.5f, 1.4f, 2.0f},
                                                  {3000000000, 0.0f, 1.0f, 1.5f},
                                                  {4000000000, -1.5f, 1.4f, 2.0f}};
inline constexpr float kEyeTargetSpacing = -0.09f;
inline constexpr int64_t kEyeTargetLoopEnd = 4000000000;

inline constexpr float kGuideLength = 0.5f;
inline constexpr float kGuideHalfWidth = 0.035f;
inline constexpr float kGuideCentreHalf = 0.07f;

// New scene infos (the caller releases them); null when a class is missing.
igSceneInfo* buildSingerShadow();
igSceneInfo* buildEyeTargets();
igSceneInfo* buildCameraGuide();

}  // namespace Gap::Sg::discgen
