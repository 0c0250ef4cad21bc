// The fixed effect groups' files: six small animated shapes that the
// effect-model pool loads once, each file with a companion read just before
// it (content id - 1).
//
// An effect file holds one scene whose root has kEffectCopies children, one
// a pool copy, and 2 x kEffectCopies data-pump infos: infos 2i and 2i + 1
// fade the ring and the burst of child i from full colour to clear over the
// effect's length, so that a copy played once ends invisible. The shapes lie
// in the plane z = 0 around the origin, facing +z, blended.
// The companion holds one scene: a still of the effect (its shapes in full
// colour, without pumps).
#pragma once

#include <cstdint>
#include <string>

namespace Gap::Sg::discgen {

inline constexpr int kEffectKinds = 6;
inline constexpr int kEffectCopies = 5;
// Content ids of the effect files; each companion is the id before.
inline constexpr int kEffectFileIds[kEffectKinds] = {63, 65, 67, 69, 71, 73};
// How long each effect's fade lasts (ns): the pool's lengths of its groups.
inline constexpr int64_t kEffectLengths[kEffectKinds] = {666666686, 666666686, 666666686,
                                                         666666686, 666666686, 833333313};

// Content names: "effect<n>.igb" and "effect<n>_still.igb", n the pool group
// (17 to 22).
std::string effectFileName(int kind);
std::string effectCompanionName(int kind);

// The two files of effect `kind` (0 to 5) by the engine's IGB writer, its
// lengths times `unit`: 1 for the fixed effects, which the notes' hits show
// in the overlay's units, kWorldScale for effects shown in the world; false
// with a message for another kind or when the writer fails. Needs the
// scene-graph and utility classes registered.
bool writeEffectBytes(int kind, float unit, std::string& companion, std::string& effect, std::string& message);

// One copy of effect `kind`'s look fading over its length, in a scene named
// `name` (an edit's stage effect, loaded as one copy without companion), in
// world lengths;
// false with a message for another kind or when the writer fails.
bool writeSingleEffectBytes(int kind, const std::string& name, std::string& bytes, std::string& message);

}  // namespace Gap::Sg::discgen
