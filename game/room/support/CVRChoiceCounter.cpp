/*
 * Turns the pad's pressed direction into an index held between 0 and count - 1, and tells the
 * caller when the choice rests on an end.
 */
#include "game/room/support/CVRChoiceCounter.h"

#include <algorithm>

#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"

namespace LumisongRoom {

void CVRChoiceCounter::SetUp(const void* data, int32_t count) {
  data_ = data;
  count_ = count;
  index_ = 0;
  movedForward_ = 0;
  movedBack_ = 0;
}

int32_t CVRChoiceCounter::Step(const CPadState& pad) {
  const int32_t last = std::max(count_ - 1, 0);
  const int32_t direction = pad.GetPressedChoice(kBackButton, kForwardButton, index_, 0, last);
  movedForward_ = direction > 0;
  movedBack_ = direction < 0;
  const int32_t next = std::clamp(index_ + direction, 0, last);
  if (next != index_) {
    index_ = next;
    GetSoundManager().PlaySe(kCursorSound, 0);
    return 0;
  }
  // The first index is tested first, so a list of one entry or none answers -1, never 1.
  if (index_ == 0) return -1;
  return index_ == last ? 1 : 0;
}

}  // namespace LumisongRoom
