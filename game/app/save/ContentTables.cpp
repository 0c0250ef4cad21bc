/*
 * Answers questions about built-in modules, singers, songs and priced goods from constant data,
 * keeping no state between calls. Plain arrays are read through Lookup, range lists are walked by
 * RunValue, and prices come from the stage rows, mostly by way of GoodPrice. An index without an
 * entry gives a fallback instead of an error. The singer runs, first modules, module counts and
 * display order all describe the same split of modules 0..105, so a change to one has to be
 * carried into the others.
 */
#include "game/app/save/ContentTables.h"

#include <iterator>

#include "game/app/BuiltInSongRows.h"

namespace {

// The default fallback T{} is 0 for numbers but null for pointers, so a table of strings has to
// pass its own. The song and module lists pass -1, because 0 is a real entry there.
template <typename T, std::size_t N>
T Lookup(const T (&table)[N], int32_t n, T fallback = T{}) {
  return n >= 0 && static_cast<std::size_t>(n) < N ? table[n] : fallback;
}

// Per singer: the first module of its run.
constexpr int32_t kFirstModules[9] = {0, 61, 69, 75, 83, 90, 97, 100, 103};

// SingerSizeClass adds 1 to the singer before reading, so singer -1 takes the first entry and
// singer 8 the last; singer 2 reads entry 3 and gets class 2.
constexpr int32_t kSingerSizeClasses[10] = {0, 1, 2, 2, 1, 0, 0, 2, 1, 1};  // from index -1
// Class 1 is the neutral one, with scale 1.0 here and height 0.0 below. A class outside 0..2 reads
// a scale of 0, not 1.
constexpr float kSizeScales[3] = {1.07f, 1.0f, 0.96f};
constexpr float kSizeHeights[3] = {0.316f, 0.0f, -0.17f};

constexpr int32_t kLayoutTypeMaxCounts[14] = {3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 5};
constexpr int32_t kSecondRoomItemValues[49] = {3, 0, 3, 1, 1, 1, 5, 3, 3, 0, 0, 0, 2, 2, 3, 0, 5,
                                               0, 0, 3, 3, 3, 3, 3, 3, 0, 1, 0, 0, 4, 0, 0, 0, 0,
                                               0, 0, 3, 6, 6, 5, 5, 5, 5, 5, 6, 6, 5, 5, 5};

// Holds each song 0..46 exactly once. Song 46 has to stay first, since SongList leaves it out by
// skipping entry 0.
constexpr int32_t kSongListWith46[47] = {46, 22, 23, 27, 39, 34, 3,  35, 4,  11, 45, 2,  40, 25, 14, 19,
                                         7,  38, 28, 37, 16, 6,  12, 32, 24, 26, 30, 0,  5,  9,  13, 43,
                                         33, 42, 1,  31, 18, 41, 10, 44, 8,  29, 17, 20, 36, 15, 21};
constexpr int32_t kSpecialSongsA[5] = {20, 23, 26, 37, 41};
constexpr int32_t kSpecialSongsB[2] = {30, 42};

// Indexed by song number, not by position in a song list. The 0 of song 3 reads the same as a song
// outside the table.
constexpr float kSongValues1[47] = {67, 133, 104, 0,  70, 52, 67, 68, 73, 81, 58.5f, 70.5f, 75, 79, 61, 34,
                                    79, 51,  67,  63, 53, 81, 67, 61, 72, 95, 88,    54,    69, 52, 76, 37,
                                    72, 50,  93,  76, 59, 40, 63, 55, 67, 66, 54,    47,    85, 64, 18};
constexpr float kSongValues2[47] = {26, 30, 38, 33, 26, 19, 31, 20, 24, 27, 22, 34, 24, 20, 19, 24,
                                    29, 27, 43, 16, 18, 19, 32, 24, 34, 23, 23, 33, 31, 30, 19, 24,
                                    30, 26, 31, 16, 19, 17, 33, 21, 28, 22, 32, 33, 40, 33, 16};

// The nine per-singer display lists, concatenated.
constexpr int32_t kModuleDisplayOrder[106] = {
    0,   46,  57,  50, 53, 44, 52, 43, 42, 56, 49, 45, 40, 41, 58, 48, 54, 47, 60, 51, 55, 59, 1,  2,  3,
    4,   5,   14,  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,  // 14..36
    38,  39,  37,  12, 11, 10, 6,  8,  9,  7,  13,  // singer 0 ends
    61,  63,  65,  66, 64, 67, 68, 62,              // singer 1
    69,  72,  73,  71, 74, 70,                      // singer 2
    75,  80,  77,  79, 81, 78, 82, 76,              // singer 3
    83,  86,  85,  87, 88, 89, 84,                  // singer 4
    90,  92,  93,  94, 96, 95, 91,                  // singer 5
    97,  98,  99,                                   // singer 6
    100, 101, 102,                                  // singer 7
    103, 104, 105};                                 // singer 8
// SingerModuleAt adds these up to find where a singer's list begins in kModuleDisplayOrder, so
// they must sum to its 106 entries.
constexpr int32_t kSingerModuleCounts[9] = {61, 8, 6, 8, 7, 7, 3, 3, 3};

constexpr const char* kDifficultyNames[4] = {"EASY", "NORMAL", "HARD", "EXTREME"};

// Ranges of equal values, [first, last] inclusive, walked in order.
struct Run {
  int32_t first, last, value;
};

// The first run that holds n wins. A number in no run gives 0, which a caller can't tell from a
// run whose value is 0.
template <std::size_t N>
int32_t RunValue(const Run (&runs)[N], int32_t n) {
  for (const Run& run : runs) {
    if (n >= run.first && n <= run.last) return run.value;
  }
  return 0;
}

// The runs cover 0..105 without a gap; module 33, for example, falls in {33, 33, 2} and gets class
// 2.
constexpr Run kModuleSizeRuns[] = {
    {0, 14, 0},  {15, 15, 1}, {16, 21, 0}, {22, 22, 2}, {23, 23, 1}, {24, 27, 0},   {28, 28, 1},  {29, 31, 0},
    {32, 32, 1}, {33, 33, 2}, {34, 34, 1}, {35, 41, 0}, {42, 42, 1}, {43, 44, 2},   {45, 45, 1},  {46, 47, 0},
    {48, 48, 1}, {49, 55, 0}, {56, 56, 1}, {57, 58, 0}, {59, 59, 1}, {60, 60, 0},   {61, 64, 2},  {65, 65, 0},
    {66, 67, 2}, {68, 68, 0}, {69, 74, 2}, {75, 82, 1}, {83, 99, 2}, {100, 102, 1}, {103, 105, 2}};

// The start of each run must equal the singer's entry in kFirstModules.
constexpr Run kModuleSingerRuns[] = {{0, 60, 0},  {61, 68, 1}, {69, 74, 2},   {75, 82, 3},  {83, 89, 4},
                                     {90, 96, 5}, {97, 99, 6}, {100, 102, 7}, {103, 105, 8}};

// Only items with the value 2 are listed, and the gaps rely on RunValue's 0: item 31 gives 2, item
// 6 gives 0.
constexpr Run kRoomItemValueRuns[] = {{5, 5, 2},   {8, 8, 2},   {11, 11, 2}, {14, 14, 2},
                                      {16, 16, 2}, {20, 20, 2}, {29, 35, 2}};

template <std::size_t N>
bool Contains(const int32_t (&list)[N], int32_t value) {
  for (int32_t entry : list) {
    if (entry == value) return true;
  }
  return false;
}

// The catalogue categories of the priced goods (data/catalogues/prices.tsv).
enum GoodCategory : int32_t {
  // The values count up from 0 and are compared with the category numbers of the price rows, so
  // reordering these names would fetch other goods' prices.
  kLayoutTypeGoods,
  kRoomItemGoods,
  kSecondRoomItemGoods,
  kStockGoods,
  kRoomGoods,
  kThemeGoods,
};

// Searches the rows in order and takes the first that matches both numbers. A good without a row
// costs 0, the same as one priced at 0.
int32_t GoodPrice(int32_t category, int32_t candidate) {
  for (const stage::GoodPriceRow& row : stage::kGoodPriceRows) {
    if (row.category == category && row.candidate == candidate) return row.price;
  }
  return 0;
}

}  // namespace

int32_t ModuleSinger(int32_t module) { return RunValue(kModuleSingerRuns, module); }

// ModuleSinger alone would give an extra module 0, the number of a real singer, so group 9 keeps
// them apart: module 106 gives 9, while 362 is past the last extra module and gives 0.
int32_t ModuleGroup(int32_t module) {
  if (module >= 0 && module < kBuiltInModules) return ModuleSinger(module);
  return module >= kBuiltInModules && module <= kLastExtraModule ? 9 : 0;
}

int32_t FirstModuleOfSinger(int32_t singer) { return singer == -1 ? 0 : Lookup(kFirstModules, singer); }
// The two identity maps of singer indices are folded in: -1 stays -1 for
// FirstModuleOfSinger, which maps it to 0.
int32_t ModuleSingerIndex(int32_t module) { return ModuleSinger(module); }
int32_t FirstModuleForSinger(int32_t singer) { return FirstModuleOfSinger(singer); }
int32_t ModuleSizeClass(int32_t module) { return RunValue(kModuleSizeRuns, module); }
int32_t SingerSizeClass(int32_t singer) { return Lookup(kSingerSizeClasses, singer + 1); }
float SizeClassScale(int32_t sizeClass) { return Lookup(kSizeScales, sizeClass); }
float SizeClassHeight(int32_t sizeClass) { return Lookup(kSizeHeights, sizeClass); }

// The module number is the row's position, so the rows must stay in module order. The limit is the
// row table's own count, not kBuiltInModules.
int32_t ModulePrice(int32_t module) {
  return module >= 0 && module < stage::kBuiltInModuleCount ? stage::kBuiltInModuleRows[module].price : 0;
}
int32_t SingerPrice(int32_t singer) { return GoodPrice(kRoomGoods, singer); }
int32_t LayoutCategoryPrice(int32_t category) { return GoodPrice(kThemeGoods, category); }
int32_t LayoutTypePrice(int32_t type) { return GoodPrice(kLayoutTypeGoods, type); }
int32_t LayoutTypeMaxCount(int32_t type) { return Lookup(kLayoutTypeMaxCounts, type); }
int32_t RoomItemPrice(int32_t item) { return GoodPrice(kRoomItemGoods, item); }
int32_t RoomItemValue(int32_t item) { return RunValue(kRoomItemValueRuns, item); }
int32_t SecondRoomItemPrice(int32_t item) { return GoodPrice(kSecondRoomItemGoods, item); }
int32_t SecondRoomItemValue(int32_t item) { return Lookup(kSecondRoomItemValues, item); }
int32_t SixKindPrice(int32_t entry) { return GoodPrice(kStockGoods, entry); }

int32_t SongListWith46(int32_t n) { return Lookup(kSongListWith46, n, -1); }
// Adding 1 steps over song 46, and stopping at 46 entries keeps the index inside the table:
// position 0 gives song 22, position 45 gives song 21.
int32_t SongList(int32_t n) { return n >= 0 && n < 46 ? kSongListWith46[n + 1] : -1; }
int32_t Song46List(int32_t n) { return n == 0 ? 46 : -1; }
int32_t ExtendedSongList(int32_t n) {
  if (n >= 0 && n < kBuiltInSongs) return kSongListWith46[n];
  // Extra songs stand at the position equal to their own number, so position 50 is song 50.
  return n >= kBuiltInSongs && n < 56 ? n : -1;
}

int32_t SongGroup(int32_t song) {
  if (song == 46) return 0;
  for (int32_t n = 0; n < 46; ++n) {
    if (SongList(n) == song) return 1;
  }
  return 2;
}

bool IsSpecialSongA(int32_t song) { return Contains(kSpecialSongsA, song); }
bool IsSpecialSongB(int32_t song) { return Contains(kSpecialSongsB, song); }
float SongValue1(int32_t song) { return Lookup(kSongValues1, song); }
float SongValue2(int32_t song) { return Lookup(kSongValues2, song); }

int32_t ModuleDisplayOrder(int32_t n) { return Lookup(kModuleDisplayOrder, n, -1); }
int32_t SingerModuleCount(int32_t singer) { return Lookup(kSingerModuleCounts, singer); }

// The start is the total length of the lists of earlier singers. For singer 2 and n = 1 it is 61 +
// 8 = 69, so entry 70 is read, which is module 72.
int32_t SingerModuleAt(int32_t singer, int32_t n) {
  if (singer < 0 || singer >= 9 || n < 0 || n >= kSingerModuleCounts[singer]) return -1;
  int32_t start = 0;
  for (int32_t s = 0; s < singer; ++s) start += kSingerModuleCounts[s];
  return kModuleDisplayOrder[start + n];
}

const char* DifficultyName(int32_t difficulty) { return Lookup(kDifficultyNames, difficulty, ""); }
