/*
 * Builds a table of fixed-size maps on the first look-up and hands out pointers into it. Each song
 * starts with one tempo and signature index 3 from measure 0; the two lists then replace the whole
 * tempo or signature map of the songs they name.
 */
#include "game/app/EditSongTempoMaps.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {

using Pairs = std::initializer_list<std::pair<int32_t, int32_t>>;

// The single tempo of each song; 0 for the songs with a list below.
constexpr int32_t kSingleBpm[kEditSongs] = {
    0,   170, 125, 125, 190, 215, 140, 0,   200, 150, 92,  133, 180, 120, 0,   160, 0,   185, 130,
    127, 185, 200, 170, 108, 135, 98,  90,  136, 150, 146, 135, 175, 135, 164, 140, 140, 138, 144,
    135, 160, 150, 138, 130, 125, 100, 128, 119, 104, 124, 165, 120, 111, 0,   88,  102, 155,
};

struct SongPairs {
  int32_t song;
  Pairs pairs;
};

const SongPairs kTempoLists[] = {
    {0, {{0, 165}, {9, 147}, {10, 110}, {11, 105}, {12, 165}, {107, 147}, {108, 101}}},
    {7, {{0, 80}, {62, 67}}},
    {14, {{0, 90}, {23, 109}, {24, 145}}},
    {16, {{0, 180}, {138, 170}, {139, 150}, {140, 140}, {141, 165}, {144, 160}, {148, 150}}},
    {52, {{0, 120}, {17, 119}, {18, 120}, {50, 119}, {51, 120}}},
};

const SongPairs kSignatureLists[] = {
    {7, {{0, 3}, {9, 1}, {10, 3}, {14, 1}, {15, 3}}},
    {16, {{0, 3}, {139, 1}, {141, 3}, {144, 1}, {148, 3}}},
    {21, {{0, 3}, {39, 2}, {55, 3}, {78, 2}, {79, 3}, {80, 2}, {81, 3}, {82, 2}, {83, 3}}},
    {35, {{0, 3}, {69, 2}, {70, 3}}},
};

// Setting all ten pairs to -1 first leaves an end mark after the last pair written. A list may
// therefore hold at most nine pairs, as song 21's signatures do.
void Write(int32_t (&out)[kEditSongMapPairs][2], const Pairs& pairs) {
  for (auto& pair : out) pair[0] = pair[1] = -1;
  int32_t i = 0;
  for (const auto& [start, value] : pairs) {
    out[i][0] = start;
    out[i][1] = value;
    ++i;
  }
}

std::array<EditSongTempoMap, kEditSongs> BuildMaps() {
  std::array<EditSongTempoMap, kEditSongs> maps{};
  for (int32_t song = 0; song < kEditSongs; ++song) {
    Write(maps[song].tempos, {{0, kSingleBpm[song]}});
    Write(maps[song].signatures, {{0, 3}});
  }
  // Must follow the defaults, which give these songs a tempo of 0. Song 7 ends as 80 from measure
  // 0 and 67 from measure 62.
  for (const SongPairs& list : kTempoLists) Write(maps[list.song].tempos, list.pairs);
  for (const SongPairs& list : kSignatureLists) Write(maps[list.song].signatures, list.pairs);
  return maps;
}

}  // namespace

const EditSongTempoMap* GetEditSongTempoMap(int32_t song) {
  // Static, so the returned pointers stay valid between calls.
  static const std::array<EditSongTempoMap, kEditSongs> maps = BuildMaps();
  if (song < 0 || song >= kEditSongs) return nullptr;
  return &maps[song];
}
