/*
 * Counts a song script's notes by stepping over each instruction's parameters, so that a parameter
 * word of 6 is not taken for a note.
 */
#include "game/play/PvScript.h"

namespace play {

int32_t CountPvNotes(const int32_t* words, int32_t count) {
  if (count > kPvScriptWords) count = kPvScriptWords;
  int32_t notes = 0;
  int32_t pc = 0;
  // Opcode 48 is outside the song scripts' walk.
  while (pc < count && words[pc] >= 0 && words[pc] < kOpEditExtraModel) {
    const int32_t opcode = words[pc];
    const int32_t next = pc + 1 + PvParamCount(opcode, true);
    if (next > count) break;
    if (opcode == kOpNote) ++notes;
    pc = next;
  }
  return notes;
}

}  // namespace play
