// The kinds of content with unlock bit sets in the save record: per kind
// its entry count, width in bits and the record offsets of set A and its new
// marks, set B and its marks, set C and the owned counts (-1: the kind has
// no such set).
#pragma once

#include <cstdint>
#include <iterator>

enum class UnlockKind : int32_t {
  kModules,
  kSingers,
  kNineKind,
  kLayoutCategories,
  kLayoutTypes,
  kRoomItems,
  kSecondRoomItems,
  kSixtySevenKind,
  kSixKind,
  kSongs,
  kExtraSongs,  // the nine-entry second kind: extra songs 47..55
  kCollection,
  kTitles,  // the 103-entry kind
};

struct UnlockKindLayout {
  int32_t entries;
  int32_t width;
  int32_t setA, marksA;
  int32_t setB, marksB;
  int32_t setC;
  int32_t counts;
};

inline constexpr UnlockKindLayout kUnlockKinds[] = {
    {106, 112, 285500, 285514, 285528, 285542, 285556, -1},
    {9, 16, 285570, 285572, -1, -1, -1, -1},
    {9, 16, 285574, 285576, 285578, 285580, 285582, -1},
    {16, 24, 285584, 285587, 285590, 285593, 285596, -1},
    {14, 16, 285599, 285601, 285603, 285605, 285607, 285609},
    {51, 56, 285623, 285630, 285637, 285644, 285651, 285658},
    {49, 56, 285709, 285716, 285723, 285730, 285737, 285744},
    {67, 72, 285793, 285802, -1, -1, -1, -1},
    {6, 8, -1, -1, 285811, 285812, 285813, 285814},
    {47, 48, 285820, 285826, -1, -1, -1, -1},
    {9, 16, 285856, 285858, -1, -1, -1, -1},
    {207, 208, 285860, 285886, -1, -1, -1, -1},
    {103, 104, 285912, 285925, -1, -1, -1, -1},
};
static_assert(std::size(kUnlockKinds) == 13, "one row per UnlockKind");

// The song-per-difficulty sets: set C only, width 48, one per difficulty.
inline constexpr int32_t kSongDifficultySets = 285832;
inline constexpr int32_t kSongDifficultyWidth = 48;

inline constexpr const UnlockKindLayout& LayoutOf(UnlockKind kind) { return kUnlockKinds[static_cast<int32_t>(kind)]; }
