// The song list's thumbnail: the song's picture from sets 699 and 701 (32
// pictures each), the mark of the chosen help item and the cleared mark of
// the song, or of the chosen difficulty once one is chosen.
#pragma once

#include <cstdint>

#include "game/hub/core/CThumbnail.h"

class CKruSaveData;

namespace MyRoom {

class CThumbnailFree : public CThumbnail {
 public:
  static constexpr int32_t kPicturesPerSet = 32;

  CThumbnailFree() : CThumbnail(2, 0) {}

  // The base's, then the help-item mark (sprite 6 + condition, 12 for
  // none) when on, and the cleared mark of an available song.
  void Select(bool on, bool animate) override;
  int32_t GetSetNumber(int32_t index) override;
  int32_t GetImageSet(int32_t a, int32_t b) override;
  int32_t GetImageFrame(int32_t a, int32_t b) override;

  // The song the marks are of (for an extra-content song its id, item
  // number + 47), the difficulty-chosen flag and the chosen difficulty.
  int32_t song = -1;
  uint8_t difficultyChosen = 0;
  int32_t difficulty = 1;
};

// Which of the song's cleared marks the thumbnail shows: with a difficulty
// chosen, that difficulty's record; else any of the four.
bool IsFreeSongCleared(const CKruSaveData& save, int32_t song, bool difficultyChosen, int32_t difficulty);

}  // namespace MyRoom
