// The player's MP3 file made ready for an edit: the MP3 player restarted,
// then its half-beat index built over the edit's tempo and signature lists
// from the edit's preroll (0 when negative), so that playback can start on
// any slot. One step a frame; the edit's resource loader runs it (as the
// edit session's PrepareEditMusic) before the edit's music first plays.
#pragma once

#include <cstdint>

class CKruEditData;
class CSoundManager;

class EditMusicPreparation {
 public:
  // 0 while working, 1 once the index is built or has failed (the music
  // then plays without it); the next call starts over.
  int32_t Step(CSoundManager& sound, const CKruEditData& edit);
  void Reset() { step_ = 0; }
  int32_t GetStep() const { return step_; }
  float GetPreroll() const { return preroll_; }

 private:
  int32_t step_ = 0;
  float preroll_ = 0.0f;
};
