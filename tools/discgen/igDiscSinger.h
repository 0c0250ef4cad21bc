// The generated disc's singer: a body actor and a head actor, each an
// animation database holding a skeleton, a skin and an appearance, the form
// an actor file takes. Both are low-poly figures in plain colours: every
// bone but bone 0 draws its piece under a bone-select node of the
// skin's graph (named like the bone; the body's "head" node is empty: the
// head actor is hung there), so that a piece follows its bone rigidly.
// The morph parts of the face and hands (igDiscSingerMorph.h) hang under
// the bone-select nodes of the hands, the head and the eyes.
#pragma once

#include <cstdint>
#include <span>

#include "tools/discgen/igDiscShapes.h"

namespace Gap::Sg {
class igAnimationDatabase;
class igSkeleton;
}  // namespace Gap::Sg

namespace Gap::Sg::discgen {

// Data archive ids: the body of module 0 and its head.
inline constexpr int kSingerBodyFile = 157;
inline constexpr int kSingerHeadFile = 564;

// One bone: its name, parent (-1 for bone 0) and rest translation from
// the parent.
struct SingerBone {
  const char* name;
  int parent;
  float x, y, z;
};

// The body stands on y = 0 facing +z; its left is +x. The game looks up
// "hip" (shadow), "neck" and "head" (head turn, head mount) and scales
// "root" by the singer's size. The skeleton evaluation never applies a
// modifier to bone 0, so "root" hangs below a plain "origin" bone 0.
inline constexpr SingerBone kSingerBodyBones[] = {
    {"origin", -1, 0.0f, 0.0f, 0.0f},  {"root", 0, 0.0f, 0.0f, 0.0f},     {"hip", 1, 0.0f, 0.85f, 0.0f},
    {"neck", 2, 0.0f, 0.5f, 0.0f},     {"head", 3, 0.0f, 0.1f, 0.0f},     {"L_arm", 3, 0.2f, -0.05f, 0.0f},
    {"L_hand", 5, 0.0f, -0.45f, 0.0f}, {"R_arm", 3, -0.2f, -0.05f, 0.0f}, {"R_hand", 7, 0.0f, -0.45f, 0.0f},
    {"L_leg", 2, 0.1f, 0.0f, 0.0f},    {"R_leg", 2, -0.1f, 0.0f, 0.0f}};
// The head's own skeleton, its root at the body's "head" bone: "head_ref"
// is the frame the eyes aim in, "L_eye_ctrl" and "R_eye_ctrl" turn the
// eyes.
inline constexpr SingerBone kSingerHeadBones[] = {{"root", -1, 0.0f, 0.0f, 0.0f},
                                                  {"head_ref", 0, 0.0f, 0.12f, 0.0f},
                                                  {"L_eye_ctrl", 1, 0.045f, 0.03f, 0.11f},
                                                  {"R_eye_ctrl", 1, -0.045f, 0.03f, 0.11f}};

inline constexpr const char* kSingerBodyName = "singerBody";
inline constexpr const char* kSingerHeadName = "singerHead";
inline constexpr const char* kSingerBodySkeleton = "singerBodySkeleton";
inline constexpr const char* kSingerHeadSkeleton = "singerHeadSkeleton";

// The morph parts and their target counts: the hands under the body's
// bone-select nodes "L_hand" and "R_hand"; the face and brows under the
// head's "head_ref", the eyes under "L_eye_ctrl" and "R_eye_ctrl". Face
// targets 0-7 are expressions, 8-15 mouth shapes, 16 closed lids.
struct SingerPart {
  const char* name;
  const char* boneSelect;
  int targetCount;
};
inline constexpr SingerPart kSingerBodyParts[] = {{"LhandShape", "L_hand", 8}, {"RhandShape", "R_hand", 8}};
inline constexpr SingerPart kSingerHeadParts[] = {{"faceShape", "head_ref", 17},
                                                  {"LeyeShape", "L_eye_ctrl", 4},
                                                  {"ReyeShape", "R_eye_ctrl", 4},
                                                  {"mayuShape", "head_ref", 6}};

// A new skeleton of the bones, named `name` (the caller releases it): bone
// i > 0 carries blend matrix i - 1, whose inverse joint matrix undoes the
// bone's rest position. Motion files carry a copy of their actor's
// skeleton. Null when a class is missing.
igSkeleton* buildSingerSkeleton(const char* name, std::span<const SingerBone> bones);

// The colours that tell one module's figure from another's: the body's
// dress and skirt, the head's hair.
struct SingerLook {
  uint32_t dress;
  uint32_t skirt;
  uint32_t hair;
};
// Module 0's.
inline constexpr SingerLook kSingerLook = {rgba(230, 80, 140), rgba(180, 50, 120), rgba(70, 180, 190)};

// New databases in the look's colours (the caller releases them); null
// when a class is missing.
igAnimationDatabase* buildSingerBody(const SingerLook& look = kSingerLook);
igAnimationDatabase* buildSingerHead(const SingerLook& look = kSingerLook);

}  // namespace Gap::Sg::discgen
