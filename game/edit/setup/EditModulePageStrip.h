// The new-edit wizard's progress strip over its singer, slot and hit-sound
// pages: one marker per page (sprites 32..38 of group 13) in a frame
// (sprite 39). The first singer page makes it, each page lights its own
// marker while it runs, and the hit-sound page takes it down at the end.
// The pages' title path (CKruEditSession::SetSetupPagePath) is defined
// beside it.
#pragma once

#include <cstdint>

enum EditProgressMarker : int32_t {
  kMarkerFirstSinger = 32,
  kMarkerSecondSinger = 33,
  kMarkerMotions = 34,
  kMarkerHandItems = 35,
  kMarkerStages = 36,
  kMarkerEffects = 37,
  kMarkerHitSounds = 38,
};

// Creates the markers and the frame when missing (others stay as they are).
void CreateProgressStrip();
// Lights marker `marker` (frame 11) or puts it back (frame 12).
void MarkProgress(int32_t marker, bool current);
void DeleteProgressStrip();
