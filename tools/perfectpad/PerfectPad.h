// The pad script of a perfect play: every note of a song script pressed at
// the frame nearest its due time, every hold held to its end.
//
// A note instruction at script time T with fly time F is due at music time
// T + F (the note flies for F from the moment the script reaches it). The
// music time of frame n is (n - clockStartFrame) x frameSeconds, the
// headless clock's fixed step, so the press goes to the frame whose time is
// nearest. Single notes press their face button, double notes the face
// button and its direction together, each for one frame; a hold presses its
// face button and lets go at the frame nearest its end (due time + hold
// length). End markers (the note flagged as one and every further note up
// to the next time instruction) take no press. A press that would land
// while its button is still down, or before its last release frame, moves
// to the first frame it can take: such a note cannot be played perfectly,
// and the plan says how many moved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/main/FrameLoop.h"

namespace koru2::perfectpad {

// koru2's headless frame: two vertical blanks of its manual clock.
inline constexpr float kHeadlessFrameSeconds = static_cast<float>(2 * kHeadlessBlankMicroseconds) / 1e6f;

struct PadTiming {
  // The frame at which the song's clock reads 0.
  uint32_t clockStartFrame = 0;
  // Seconds a frame.
  float frameSeconds = kHeadlessFrameSeconds;
};

// One button change of the plan.
struct PadPress {
  uint32_t frame;
  // A pad-script button name (TRIANGLE, UP, ...).
  const char* button;
  bool down;
};

struct PadPlan {
  // In frame order; at one frame, releases before presses.
  std::vector<PadPress> changes;
  // Notes that take a press (end markers excluded), and those among them
  // whose press had to move off its nearest frame.
  int32_t pressedNotes = 0;
  int32_t movedNotes = 0;
};

// The plan for the song script of `count` words: the walk stops at an end or
// finish instruction, at a word that is not an opcode, or where an
// instruction's parameters run past the words.
PadPlan PlanPerfectPad(const int32_t* words, int32_t count, const PadTiming& timing);

// The plan as pad-script text, one change a line, after a comment header.
std::string PadPlanText(const PadPlan& plan);

}  // namespace koru2::perfectpad
