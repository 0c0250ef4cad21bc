#include "tools/perfectpad/PerfectPad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/play/PvScript.h"

namespace koru2::perfectpad {
namespace {

// Note kinds: 0-3 single, 4-7 double, 8-11 hold; kind % 4 picks the pair.
constexpr int32_t kNoteKinds = 12;
constexpr const char* kFaceButtons[4] = {"TRIANGLE", "CIRCLE", "CROSS", "SQUARE"};
constexpr const char* kDirections[4] = {"UP", "RIGHT", "DOWN", "LEFT"};

// The note instruction's words after the opcode.
constexpr int32_t kNoteKind = 0;
constexpr int32_t kNoteHold = 1;
constexpr int32_t kNoteEndMarker = 2;
constexpr int32_t kNoteFlyTime = 9;

uint32_t NearestFrame(double musicSeconds, const PadTiming& timing) {
  const double frames = std::floor(musicSeconds / timing.frameSeconds + 0.5);
  const double frame = static_cast<double>(timing.clockStartFrame) + std::max(frames, 0.0);
  return static_cast<uint32_t>(std::min(frame, 4294967295.0));
}

// Places presses so that each note gets a frame of its own, after its
// buttons' last release and after the previous note's press (the judge
// takes one note a frame, and a hold keeps its note at the head until
// released).
class Planner {
 public:
  explicit Planner(const PadTiming& timing) : timing_(timing) {}

  void AddNote(int32_t kind, double due, double holdSeconds) {
    const int32_t pair = kind % 4;
    const char* face = kFaceButtons[pair];
    uint32_t frame = NearestFrame(due, timing_);
    const uint32_t earliest = std::max(nextPress_, std::max(free_[pair], kind >= 4 && kind < 8 ? freeDir_[pair] : 0u));
    ++plan_.pressedNotes;
    if (frame < earliest) {
      frame = earliest;
      ++plan_.movedNotes;
    }
    uint32_t release = frame + 1;
    if (kind >= 8) release = std::max(release, NearestFrame(due + holdSeconds, timing_));
    plan_.changes.push_back({frame, face, true});
    plan_.changes.push_back({release, face, false});
    free_[pair] = release + 1;
    if (kind >= 4 && kind < 8) {
      plan_.changes.push_back({frame, kDirections[pair], true});
      plan_.changes.push_back({release, kDirections[pair], false});
      freeDir_[pair] = release + 1;
    }
    nextPress_ = kind >= 8 ? release + 1 : frame + 1;
  }

  PadPlan Take() {
    // Stable: within a frame releases first, then presses in note order.
    std::stable_sort(plan_.changes.begin(), plan_.changes.end(), [](const PadPress& a, const PadPress& b) {
      if (a.frame != b.frame) return a.frame < b.frame;
      return !a.down && b.down;
    });
    return std::move(plan_);
  }

 private:
  PadTiming timing_;
  PadPlan plan_;
  uint32_t nextPress_ = 0;
  uint32_t free_[4] = {};
  uint32_t freeDir_[4] = {};
};

}  // namespace

PadPlan PlanPerfectPad(const int32_t* words, int32_t count, const PadTiming& timing) {
  Planner planner(timing);
  count = std::min(count, play::kPvScriptWords);
  double time = 0.0;
  // The flight as the player keeps it: one second until a tempo or a note
  // sets another; values of 0 or less are ignored.
  double fly = 1.0;
  bool endMarkers = false;
  for (int32_t at = 0; at < count;) {
    const int32_t op = words[at];
    if (!play::IsPvOpcode(op) || op == play::kOpEnd || op == play::kOpFinish) break;
    const int32_t params = play::PvParamCount(op, true);
    if (at + 1 + params > count) break;
    const int32_t* p = words + at + 1;
    if (op == play::kOpTime) {
      time = static_cast<double>(p[0]) * 0.00001;
      endMarkers = false;
    } else if (op == play::kOpTempo) {
      if (p[0] > 0) fly = 60.0 / p[0] * (p[1] + 1.0);
    } else if (op == play::kOpNote && p[kNoteKind] >= 0 && p[kNoteKind] < kNoteKinds) {
      // As the player: a note of no kind changes nothing.
      if (p[kNoteEndMarker] == 1) endMarkers = true;
      if (p[kNoteFlyTime] > 0) fly = p[kNoteFlyTime] * 0.001;
      if (!endMarkers) {
        const double hold = p[kNoteHold] > 0 ? p[kNoteHold] * 0.00001 : 0.0;
        planner.AddNote(p[kNoteKind], time + fly, hold);
      }
    }
    at += 1 + params;
  }
  return planner.Take();
}

std::string PadPlanText(const PadPlan& plan) {
  std::string text = "# A perfect play: " + std::to_string(plan.pressedNotes) + " notes pressed";
  if (plan.movedNotes > 0) text += ", " + std::to_string(plan.movedNotes) + " off their nearest frame";
  text += "\n";
  char line[64];
  for (const PadPress& change : plan.changes) {
    std::snprintf(line, sizeof(line), "%u %c%s\n", change.frame, change.down ? '+' : '-', change.button);
    text += line;
  }
  return text;
}

}  // namespace koru2::perfectpad
