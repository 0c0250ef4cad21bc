// The sound of a press that hit no note: decided from the buttons pressed
// this frame, so that a table can check it without sound.
#pragma once

#include <cstdint>

namespace play {

// The eight note buttons, as the pairs RIGHT or CIRCLE, DOWN or CROSS, UP or
// TRIANGLE, LEFT or SQUARE, in pad bits.
uint32_t NotePressMask();
// The sound effect of a press on no note: with `unconsumed` (no note took
// the press) and a note button in `pressed` (pad bits), word `choice` of
// the nine sound banks; -1 (no sound) otherwise, for a choice outside 0 to
// 8 (9 is "off") or an empty bank word.
int32_t ChoosePressSound(uint32_t pressed, bool unconsumed, const int32_t* banks, int32_t choice);

}  // namespace play
