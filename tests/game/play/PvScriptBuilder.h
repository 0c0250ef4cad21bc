// Builds music-video scripts in memory for the player's tests, one
// instruction a call, in the script's own units.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/play/PvScript.h"

namespace play::test {

struct PvScriptBuilder {
  std::vector<int32_t> words;

  PvScriptBuilder& Op(int32_t opcode, std::initializer_list<int32_t> params) {
    words.push_back(opcode);
    words.insert(words.end(), params);
    return *this;
  }
  // Script time in seconds, stored in 10 us units.
  PvScriptBuilder& Time(double seconds) { return Op(kOpTime, {static_cast<int32_t>(seconds * 100000.0 + 0.5)}); }
  // A single note of `kind` at the screen centre with a fly time in ms.
  PvScriptBuilder& Note(int32_t kind, int32_t flyMs = 1000, int32_t hold = 0, int32_t endMarker = 0) {
    return Op(kOpNote, {kind, hold, endMarker, 240000, 136000, 0, 2, 300000, 500, flyMs, 0});
  }
  PvScriptBuilder& Lyric(int32_t line) { return Op(kOpLyric, {line}); }
  PvScriptBuilder& SongBonus(int32_t difficulty, int32_t value) { return Op(kOpBonusSection, {difficulty, value}); }
  PvScriptBuilder& Tempo(int32_t bpm, int32_t beats) { return Op(kOpTempo, {bpm, beats}); }
  PvScriptBuilder& End() { return Op(kOpEnd, {}); }
};

}  // namespace play::test
