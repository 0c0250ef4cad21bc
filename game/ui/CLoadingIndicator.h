// The loading indicator: a row of nine small sprites in the lower right
// corner that runs a bright wave left and right while a scene loads, over a
// random full-screen illustration or a black rectangle. Its sprites live in
// sprite group 0: set slot 1 holds the indicator's frames (ids 1 to 9), set
// slot 0 and id 0 the illustration. Scenes call Show when they start
// loading and Hide when done; the application update calls Update once a
// frame. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igLongTimer.h"

namespace ui {

inline constexpr int32_t kLoadingGroup = 0;
inline constexpr int32_t kLoadingSpriteCount = 9;
inline constexpr int32_t kLoadingWaveRows = 20;
inline constexpr int32_t kLoadingSetNumber = 29;
// Illustration r (0 to 49) is sprite set 1141 + 2 r and collection entry
// 100 + r.
inline constexpr int32_t kIllustrationCount = 50;
inline constexpr int32_t kFirstIllustrationSet = 1141;
inline constexpr int32_t kFirstIllustrationEntry = 100;
// Seconds between two rows of the wave.
inline constexpr float kLoadingStepTime = 0.05f;

// Row r gives the frame (0 to 3) of indicator sprites 1 to 9: a bright 3
// with a tail of 2 and 1 runs right, then back left.
inline constexpr uint8_t kLoadingWave[kLoadingWaveRows][kLoadingSpriteCount] = {
    {3, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 3, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 0, 0, 0, 0, 0},
    {0, 0, 1, 2, 3, 0, 0, 0, 0}, {0, 0, 0, 1, 2, 3, 0, 0, 0}, {0, 0, 0, 0, 1, 2, 3, 0, 0}, {0, 0, 0, 0, 0, 1, 2, 3, 0},
    {0, 0, 0, 0, 0, 0, 1, 2, 3}, {0, 0, 0, 0, 0, 0, 0, 1, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0, 3, 2},
    {0, 0, 0, 0, 0, 0, 3, 2, 1}, {0, 0, 0, 0, 0, 3, 2, 1, 0}, {0, 0, 0, 0, 3, 2, 1, 0, 0}, {0, 0, 0, 3, 2, 1, 0, 0, 0},
    {0, 0, 3, 2, 1, 0, 0, 0, 0}, {0, 3, 2, 1, 0, 0, 0, 0, 0}, {3, 2, 1, 0, 0, 0, 0, 0, 0}, {3, 1, 0, 0, 0, 0, 0, 0, 0},
};

class CLoadingIndicator {
 public:
  // Polled once a frame from the boot mode: 0 while the indicator's set
  // loads, 1 once its nine sprites exist (at once on later calls).
  int32_t Init();
  // Shows the indicator over a random illustration (black 0; blocks while
  // it loads, pumping the file system and the loader) or over black UI
  // rectangle 0 (black not 0). The sprites start at the wave row the last
  // run left. Nothing before Init or while shown.
  void Show(uint8_t black);
  // Hides the sprites, drops the illustration or removes the UI
  // rectangles, and stops the wave. Nothing before Init or while hidden.
  void Hide();
  // Once a frame: runs the current step with the time the indicator's
  // timer measured since the last update, and restarts it.
  void Update();
  // Runs the current step with `dt` seconds (what Update does with the
  // measured time).
  void Step(float dt);
  // Polled for slot 0: drops the illustration there, picks a fresh one
  // (marking it in the collection) unless one is pending, and loads it: 0
  // while busy, 1 when finished. A set that cannot be loaded finishes
  // without sprite 0.
  int32_t LoadIllustration(int32_t slot);
  // Deletes sprite 0 and frees the slot's set.
  void UnloadIllustration(int32_t slot);

  bool IsInitialised() const { return initialised_ != 0; }
  bool IsShown() const { return shown_ != 0; }
  bool IsIllustrationLoaded() const { return illustrationLoaded_ != 0; }
  // The row the next advance shows.
  int32_t GetWaveRow() const { return waveRow_; }
  float GetStepTime() const { return stepTime_; }
  // Whether the current step is the wait (false: the advance, or none).
  bool IsWaiting() const { return step_ == &CLoadingIndicator::WaitStep; }
  bool IsBlack() const { return black_ != 0; }

 private:
  using StepFunction = void (CLoadingIndicator::*)(float dt);
  // Counts the step time down; at 0 or below the advance runs next.
  void WaitStep(float dt);
  // Shows the sprites at the wave row, moves to the next row and waits.
  void AdvanceStep(float dt);
  // Gives the nine sprites the frames of the wave row.
  void SetWaveFrames(int32_t row);

  StepFunction step_ = nullptr;
  uint8_t initialised_ = 0;
  uint8_t illustrationLoaded_ = 0;
  uint8_t lettersCreated_ = 0;
  uint8_t shown_ = 0;
  int32_t pendingSet_ = -1;
  // Set between the first poll of an illustration's load and its end.
  uint8_t illustrationLoading_ = 0;
  float stepTime_ = 0.0f;
  int32_t waveRow_ = 0;
  uint8_t black_ = 0;
  Gap::Core::igSmartPointer<Gap::Core::igLongTimer> timer_;
};

// The program-wide loading indicator.
CLoadingIndicator& GetLoadingIndicator();

}  // namespace ui
