// A note's remaining time against the song clock: notes added every 0.5 s
// for 120 s, checked at every judge against their due time.
#include <cmath>

#include "tests/game/play/NoteContainerFixture.h"

namespace play_test {
namespace {

constexpr double kSpacing = 0.5;
constexpr double kLength = 120.0;
constexpr double kTolerance = 0.0001;

// Runs the song with frame times from `frameTime` (frame number -> s): at
// each frame the due notes are added, as the script player does, then
// every listed note's remaining time is compared with its due time less
// the frame's time, and the judge runs. The largest difference beyond the
// change of frame time since each note was added.
double LargestClockError(CNoteContainer& notes, double& time, float (*frameTime)(int32_t)) {
  double due[kNoteSlotCount] = {};
  float addedWith[kNoteSlotCount] = {};
  double nextNote = kSpacing;
  double worst = 0.0;
  for (int32_t frame = 0; time < kLength; ++frame) {
    const float dt = frameTime(frame);
    time += dt;
    GetPadState()->Update(dt);
    const auto now = static_cast<int64_t>(time * 1e9);
    if (time >= nextNote) {
      const auto lateness = static_cast<float>(time - nextNote);
      const int32_t slot = notes.AddTarget(frame % 4, {0, 0, -20}, {0, 5, -20}, now, false, lateness);
      EXPECT_GE(slot, 0) << frame;
      if (slot >= 0) {
        due[slot] = nextNote + notes.GetFlyTime();
        addedWith[slot] = dt;
      }
      nextNote += kSpacing;
    }
    for (int32_t slot = 0; slot < kNoteSlotCount; ++slot) {
      if (!notes.GetSlot(slot).InUse()) continue;
      const double expected = due[slot] - time + (dt - addedWith[slot]);
      worst = std::max(worst, std::fabs(notes.GetSlot(slot).remainingTime - expected));
    }
    int32_t result[2];
    Gap::Math::igVec3f position;
    uint8_t input = 1;
    notes.Judge(now, result, position, input, dt);
  }
  return worst;
}

TEST_F(NoteContainerTest, ANotesRemainingTimeIsItsDueTimeLessTheSongTimeAtAFixedFrame) {
  const double worst = LargestClockError(*notes, time, [](int32_t) { return 1.0f / 30.0f; });
  EXPECT_LE(worst, kTolerance);
}

TEST_F(NoteContainerTest, WithChangingFrameTimesTheRemainingTimeDiffersByTheChangeSinceTheNoteWasAdded) {
  const double worst =
      LargestClockError(*notes, time, [](int32_t frame) { return frame % 2 == 0 ? 1.0f / 30.0f : 1.0f / 20.0f; });
  EXPECT_LE(worst, kTolerance);
}

}  // namespace
}  // namespace play_test
