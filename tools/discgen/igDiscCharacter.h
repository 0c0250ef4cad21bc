// The generator's test character: a three-bone skeleton (a root and two
// bones stacked up the y axis), a strip skinned to the two bones, its
// appearance and a combiner for it, gathered in an animation database, the
// form a character file takes.
#pragma once

namespace Gap::Sg {
class igAnimationDatabase;
}

namespace Gap::Sg::discgen {

// The names of the database and of what it lists: other files refer to
// them by these names, so each is its own.
inline constexpr const char* kCharacterName = "testActor";
inline constexpr const char* kCharacterSkeleton = "testActorSkeleton";
inline constexpr const char* kCharacterSkin = "testActorSkin";
inline constexpr const char* kCharacterAppearance = "testActorLook";
inline constexpr const char* kCharacterCombiner = "testActorCombiner";

// The bones in bone order, each the parent of the next: the root, "upper"
// one unit above it and "lower" one unit above "upper". The two upper bones
// carry blend matrices 0 and 1.
inline constexpr const char* kCharacterBones[] = {"root", "upper", "lower"};
inline constexpr float kCharacterBoneLength = 1.0f;

// The strip, in bind pose: two units tall and half a unit wide, from y = 1
// to y = 3 in the plane z = 0, drawn as one triangle strip of six vertices,
// two at each height. Those at y = 1 follow "upper" alone, those at y = 3
// "lower" alone, and those at y = 2 both, half each.
inline constexpr float kStripHalfWidth = 0.25f;

// A new database named kCharacterName (the caller releases it); null when a
// class is missing. The combiner has its skeleton and no animations.
igAnimationDatabase* buildCharacter();

}  // namespace Gap::Sg::discgen
