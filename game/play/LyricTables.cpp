/*
 * Builds the lyric tables of all songs at compile time and answers lookups in them. The line
 * counts size one flat array of lines, and each song's start is the sum of the counts before it. A
 * lookup checks song and line against the counts, then adds the line to the song's start.
 */
#include "game/play/LyricTables.h"

#include <array>
#include <cstddef>

namespace play {
namespace {

constexpr int32_t kLineCounts[kLyricSongs] = {
    34, 20, 15, 22, 24, 27, 19, 24,  // 0-7
    46, 24, 35, 33, 31, 28, 40, 21,  // 8-15
    45, 57, 23, 27, 31, 50, 52, 26,  // 16-23
    27, 30, 40, 28, 57, 49, 18, 42,  // 24-31
    41, 36, 41, 34, 35, 23, 30, 24,  // 32-39
    40, 30, 40, 35, 32, 42,          // 40-45
    1,                               // 46: one empty line
};

constexpr int32_t TotalLines() {
  int32_t total = 0;
  for (int32_t count : kLineCounts) total += count;
  return total;
}
constexpr int32_t kTotalLines = TotalLines();

using Line = std::array<char, kLyricLineBytes>;

// Placeholder lyrics, plain single-byte game text: "SONG ss LINE nn".
constexpr Line MakeLine(int32_t song, int32_t line) {
  // Zero-filled first, so the 15 characters written below are already followed by their terminator
  // and padding.
  Line text{};
  if (song == kLyricSongs - 1) return text;
  const char pattern[] = "SONG ss LINE nn";
  for (size_t i = 0; i + 1 < sizeof(pattern); ++i) text[i] = pattern[i];
  text[5] = static_cast<char>('0' + song / 10);
  text[6] = static_cast<char>('0' + song % 10);
  text[13] = static_cast<char>('0' + (line + 1) / 10);
  text[14] = static_cast<char>('0' + (line + 1) % 10);
  return text;
}

struct Tables {
  std::array<int32_t, kLyricSongs> first{};
  std::array<Line, kTotalLines> lines{};
};

constexpr Tables MakeTables() {
  Tables tables{};
  int32_t next = 0;
  for (int32_t song = 0; song < kLyricSongs; ++song) {
    // Song 2 starts at 34 + 20 = 54.
    tables.first[song] = next;
    for (int32_t line = 0; line < kLineCounts[song]; ++line) tables.lines[next++] = MakeLine(song, line);
  }
  return tables;
}

constexpr Tables kTables = MakeTables();

}  // namespace

int32_t GetLyricLineCount(int32_t song) {
  if (song < 0 || song >= kLyricSongs) return 0;
  return kLineCounts[song];
}

const char* GetLyricLine(int32_t song, int32_t line) {
  // A bad song has a count of 0, so this test also rejects it before the start table is indexed.
  if (line < 0 || line >= GetLyricLineCount(song)) return nullptr;
  return kTables.lines[kTables.first[song] + line].data();
}

}  // namespace play
