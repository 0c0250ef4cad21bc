// The note visuals of the generated disc: the note model file and the five
// trail images the note container loads at set-up.
//
// Note model file: one scene whose root has kNoteSceneCount children, each a
// model of its own (the container instantiates child i):
//   child 0        "appear": a white ring that grows and then shrinks to
//                  nothing by kNoteAppearEnd (played once at the target);
//   children 1-12  "target00".."target11": the target of note kind k - 1, its
//                  symbol in grey with a hand in the kind's colour that turns
//                  once clockwise over kNoteTargetEnd (the flight), then holds;
//   children 13-24 "flying00".."flying11": the flying model of kind k - 13,
//                  its symbol in the kind's colour, still.
// The animation runs on transform sequences read at the traversal time, so
// it follows each model's own clock (its time transform). The shapes lie in
// the plane z = 0 around the origin, facing +z, about one unit across.
// Symbols by kind mod 4: triangle, circle, cross, square; double notes (4-7)
// add the paired direction's arrow, hold notes (8-11) the arrow and an outer
// ring.
//
// Trail image i (file kTrailImageFirstFile + i): an RGBA strip of
// kTrailImageWidth x kTrailImageHeight pixels. Its two halves are the two
// texture rows of a trail (v 0 to 0.5 and 0.5 to 1): each row is opaque along
// its middle and clear at its edges, with brighter bands every 16 pixels along
// u, repeated as the ribbon scrolls. Image 0 (every note but a hold note) is
// white, to take the kind's vertex colour, in its second row and pale blue in
// its first; images 1 to 4 (hold kinds 8 to 11, drawn in white) carry the
// colour of their symbol in both rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/discgen/igDiscStage.h"

namespace Gap::Sg::discgen {

inline constexpr int kNoteModelFile = 74;
inline constexpr int kTrailImageFirstFile = 75;
inline constexpr int kTrailImageCount = 5;
inline constexpr int kNoteKindCount = 12;
inline constexpr int kNoteSceneCount = 1 + 2 * kNoteKindCount;
inline constexpr int kNoteTargetFirstChild = 1;
inline constexpr int kNoteFlyingFirstChild = 1 + kNoteKindCount;
// Lengths of the appear effect and of a target's turn (ns): the ends the
// container gives their models.
inline constexpr int64_t kNoteAppearEnd = 633333325;
inline constexpr int64_t kNoteTargetEnd = 1000000000;
inline constexpr int kTrailImageWidth = 64;
inline constexpr int kTrailImageHeight = 32;

// The colour of a note kind's symbol (r, g, b, a), by kind mod 4: the colours
// its trail takes.
inline constexpr float kNoteColours[4][4] = {{0.949f, 1.0f, 0.6901f, 1.0f},
                                             {0.9372f, 0.2705f, 0.2901f, 1.0f},
                                             {0.7098f, 1.0f, 1.0f, 1.0f},
                                             {1.0f, 0.8117f, 1.0f, 1.0f}};

// Content names: "notes.igb" and "trail<i>.png".
const char* noteModelName();
std::string trailImageName(int set);

// Child names: "appear", "target<kk>", "flying<kk>" (kk the kind, two digits).
std::string noteSceneName(int child);

// The note model file's bytes by the engine's IGB writer; empty when it
// cannot be made. Needs the scene-graph and utility classes registered.
std::string writeNoteModelBytes();

// Trail image `set` (0 to 4) as PNG by the engine's writer; false with a
// message for another set or when the writer fails. Needs the engine core and
// the graphics library started.
bool writeTrailImageBytes(int set, std::string& bytes, std::string& message);

// The note model file and the five trail images, by id; false with a message
// when one cannot be made. Registers the classes it writes.
bool writeNoteFiles(std::vector<DiscSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
