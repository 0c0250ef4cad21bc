// The readable text form of a song's music-video script and its compiler to
// the script words the game loads from the script archive.
//
// One instruction a line: the opcode's name, then its parameters separated
// by blanks; '#' starts a comment to the end of the line; blank lines are
// skipped. Parameters are written in the units a person thinks in and
// stored as the game reads them:
//   count    a whole number, stored as written (kinds, singers, 1-based
//            slots and lines as the game numbers them, -1 for none);
//   milli    a decimal: scene units, pixels, degrees, seconds or a plain
//            factor, stored in thousandths (seconds thus as milliseconds);
//   time     a decimal in seconds, stored in 10-microsecond units (the time
//            instruction and the note's hold length).
// Each stored word is rounded to the nearest and must fit 32 bits.
// The bonus-section instruction takes the song scripts' two parameters
// (difficulty, value). Time instructions may not go backwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/PvScript.h"

namespace koru2::discgen {

// The most words a script holds (the game's script buffer) and the opcodes,
// as the game's player takes them.
inline constexpr size_t kPvScriptMaxWords = play::kPvScriptWords;
inline constexpr int kPvScriptOpcodeCount = play::kPvOpcodeCount;

// One opcode of the text form.
struct PvOpcodeText {
  const char* name;
  std::string_view params;  // one letter a parameter: c count, m milli, t time
};

// The 49 opcodes by number.
extern const PvOpcodeText kPvOpcodeTexts[kPvScriptOpcodeCount];

// The opcode of a name, or -1.
int FindPvOpcode(std::string_view name);

// Compiles `text` into `words`. False with "<file>:<line>: <reason>" in
// `message` (file is `fileName`) for an unknown opcode, a wrong parameter
// count, a parameter that is not a number of its kind or does not fit,
// a time before the previous one, or an instruction that takes the script
// past kPvScriptMaxWords words.
bool CompilePvScriptText(std::string_view text, const std::string& fileName, std::vector<int32_t>& words,
                         std::string& message);

// The words as the little-endian bytes of a script file.
std::string PvScriptBytes(const std::vector<int32_t>& words);

}  // namespace koru2::discgen
