#include "game/play/NoteButtons.h"

namespace play {

namespace {
constexpr int32_t kFirstPlayBit = 2;
constexpr int32_t kLastPlayBit = 9;
}  // namespace

int32_t ButtonBitToIndex(int32_t bit) {
  for (int32_t index = kFirstPlayBit; index <= kLastPlayBit; ++index)
    if (bit == (1 << index)) return index;
  return 0;
}

int32_t ButtonIndexToBit(int32_t index) { return index >= kFirstPlayBit && index <= kLastPlayBit ? 1 << index : 0; }

int32_t PairToFaceButton(int32_t mask) {
  // A pair holds a direction (bits 2 to 5) and the face button four bits up.
  for (int32_t direction = kFirstPlayBit; direction < kFirstPlayBit + 4; ++direction) {
    const int32_t face = 1 << (direction + 4);
    if (mask == ((1 << direction) | face)) return face;
  }
  return mask;
}

}  // namespace play
