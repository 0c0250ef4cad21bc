// The play mode: the mode function that runs every kind of rhythm-play
// session (a song with notes, a watched music video, the theater, the title
// demo, edit play). It creates the play scene (or borrows the edit
// session's), drives its staged loading, shows the song's intro card, runs
// the scene's frames until the scene reports an end, tears the scene down
// and writes the play type's successor into its own record. The play type,
// song id and difficulty are read from the game data, which the entering
// mode sets first. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/ModeSlots.h"
#include "game/play/PlayModeTable.h"

namespace play {

class CPlayScene;

// Steps of the enter phase (the record's step counter).
enum PlayStep : int32_t {
  kPlayStart = 0,
  kPlayCreate = 6,
  kPlayLoadEffects = 7,
  kPlayResetLoad = 8,
  kPlayLoadExtraSong = 12,
  kPlayLoadScene = 13,
  kPlayLoaded = 14,
  kPlayShowIntro = 15,
  kPlayIntroCard = 16,
  kPlayIntroClosing = 17,
  kPlayIntroDetails = 18,
  kPlayDetailsBack = 19,
  kPlayReady = 20,
};

// What the play mode keeps between frames (program-wide, zero at start).
struct PlayModeState {
  CPlayScene* scene;   // the running session's scene, null outside the mode
  int32_t lastResult;  // the latest non-zero result of the scene's update
  uint8_t quit;
  uint8_t details;
  uint8_t returning;      // coming back from the details page
  int32_t extraLoadStep;  // a PlayExtraLoadStep
};
PlayModeState& GetPlayModeState();

// Steps of PlayModeLoadExtraSong.
enum PlayExtraLoadStep : int32_t { kExtraIdle = 0, kExtraLoading = 1, kExtraFailure = 2, kExtraDone = 3 };

// One step of an extra song's load: 0 while busy, 1 when loaded, -1 after
// its failure has been shown (for the theater types the theater result
// then sends the theater back to its list). A negative index fails.
int32_t PlayModeLoadExtraSong(CPlayScene* scene, int32_t index);

// The mode function.
void PlayMode(ModeRecord* record);

}  // namespace play
