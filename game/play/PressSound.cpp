/*
 * Chooses the sound of a press that hit no note purely from its arguments.
 */
#include "game/play/PressSound.h"

#include "game/app/CPadState.h"

namespace play {
namespace {

constexpr int32_t kBankWords = 9;
constexpr uint32_t Bit(int32_t button) { return 1u << button; }

}  // namespace

uint32_t NotePressMask() {
  return Bit(kPadRight) | Bit(kPadCircle) | Bit(kPadDown) | Bit(kPadCross) | Bit(kPadUp) | Bit(kPadTriangle) |
         Bit(kPadLeft) | Bit(kPadSquare);
}

int32_t ChoosePressSound(uint32_t pressed, bool unconsumed, const int32_t* banks, int32_t choice) {
  if (!unconsumed || (pressed & NotePressMask()) == 0) return -1;
  // The range test must precede the read: choice 9, the off setting, lies one past the nine words.
  if (banks == nullptr || choice < 0 || choice >= kBankWords) return -1;
  return banks[choice] >= 0 ? banks[choice] : -1;
}

}  // namespace play
