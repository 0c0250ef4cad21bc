// The fixed-size sub-records of the system save record. Each is part of the
// save file's layout: sizes and offsets are checked, and Reset gives the
// state the record starts a new game with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A chosen piece of content: selections, room entries, theater selections.
struct SaveEntry {
  void Reset();  // both ids -1, everything else zero

  int32_t contentId;       // -1 none
  int32_t catalogueIndex;  // -1 none
  char name[25];
  uint8_t padding[3];
  int32_t values[3];  // values[1] is the content's singer index
};
static_assert(sizeof(SaveEntry) == 48);
static_assert(offsetof(SaveEntry, values) == 36);

// One of a singer's eleven room item slots: item kind, item id, then the
// bytes x, y, surface and size kind.
struct SaveRoomSlot {
  void Reset();  // {1, -1, 0, 0, 0, 0}

  int32_t first;
  int32_t second;
  uint8_t bytes[4];
};
static_assert(sizeof(SaveRoomSlot) == 12);

inline constexpr int kPlayListEntries = 70;

// A play list of the room: a name, 70 entry ids (-1 empty) and a text per
// entry (music-video texts of 37 bytes, MP3 file paths of 769).
template <int kTextBytes>
struct SavePlayList {
  void Reset() {  // name and texts zero, ids -1
    std::memset(this, 0, sizeof *this);
    for (int32_t& id : ids) id = -1;
  }

  char name[65];
  uint8_t padding[3];
  int32_t ids[kPlayListEntries];
  char texts[kPlayListEntries][kTextBytes];
  uint8_t padding2[2];
};

using SaveMusicVideoList = SavePlayList<37>;
using SaveMp3List = SavePlayList<769>;
static_assert(sizeof(SaveMusicVideoList) == 2940);
static_assert(sizeof(SaveMp3List) == 54180);

inline constexpr int kResultRanks = 6;
inline constexpr int kSingers = 9;
inline constexpr int kDifficulties = 4;

// The results of one song on one difficulty.
struct SaveDifficultyRecord {
  uint16_t countersA[kResultRanks];
  uint16_t countersB[kResultRanks];  // plays with the alternative-play flag
  uint16_t singerCounters[kSingers][kResultRanks];
  uint16_t maxima[5];
  uint8_t padding[2];
  uint32_t bestScore;
  uint32_t secondBest;
};
static_assert(sizeof(SaveDifficultyRecord) == 152);
static_assert(offsetof(SaveDifficultyRecord, singerCounters) == 24);
static_assert(offsetof(SaveDifficultyRecord, maxima) == 132);
static_assert(offsetof(SaveDifficultyRecord, padding) == 142);
static_assert(offsetof(SaveDifficultyRecord, bestScore) == 144);

// One song slot: built-in songs 0..46 (title empty), extra songs 47..146.
struct SaveSongRecord {
  char title[37];
  uint8_t padding[3];
  SaveDifficultyRecord difficulties[kDifficulties];
};
static_assert(sizeof(SaveSongRecord) == 648);
