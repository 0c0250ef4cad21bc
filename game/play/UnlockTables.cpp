/*
 * Holds the reward data as constant arrays and answers three lookups on it, without keeping any
 * record of what was granted. A song number indexes the next-song table directly, while the song
 * rewards are handed out whole, so a caller picks the rows whose song and difficulty match. The
 * rewards for clearing everything sit in one array per difficulty. Apart from the collection
 * ranges, the entry numbers index the name tables of UnlockNames.cpp, so the two must change
 * together.
 */
#include "game/play/UnlockTables.h"

#include <iterator>

namespace play {
namespace {

// Songs 0 to 46. The array below is sized by this number: one initializer too many does not
// compile, but a missing one is filled with 0, which would read as unlocking song 0.
constexpr int32_t kBuiltInSongs = 47;

// Indexed by the cleared song. The links form four chains of eleven songs, which start at 22, 23,
// 27 and 39 and end at 29, 17, 20 and 36; for instance 39 leads to 4, 40, 7, 16, 24, 5, 33, 18, 8
// and 36, where -1 stops it. Songs 15, 21 and 46 stand alone: they unlock nothing and no entry
// names them. No song is named twice, so a changed entry can cut off the rest of a chain.
constexpr int8_t kNextSong[kBuiltInSongs] = {43, 10, 19, 45, 40, 33, 26, 16, 36, 42, 17, 25, 30, 1,  28, -1,
                                             24, -1, 8,  37, -1, -1, 34, 3,  5,  38, 9,  35, 12, -1, 13, 44,
                                             0,  18, 11, 2,  -1, 32, 6,  4,  7,  29, 41, 31, 20, 14, -1};

// Rows are sorted by song, then difficulty, then the order of GrantKind; song 46 has none. Single
// entries repeat their number in first and last, as in song 6 on EASY with module 100 and item C
// 22. The four collection ranges belong to the last songs of the four unlock chains, on EASY, and
// join without a gap: 12 to 26 for song 29, 27 to 41 for 17, 42 to 56 for 20 and 57 to 71 for 36.
constexpr SongReward kSongRewards[] = {
    {0, 0, {GrantKind::kItemC, 17, 17}},        {0, 1, {GrantKind::kListModule, 21, 21}},
    {0, 1, {GrantKind::kItemC, 31, 31}},        {0, 2, {GrantKind::kListModule, 17, 17}},
    {1, 0, {GrantKind::kItemB, 40, 40}},        {1, 1, {GrantKind::kListModule, 33, 33}},
    {1, 1, {GrantKind::kList24, 11, 11}},       {1, 1, {GrantKind::kItemB, 36, 36}},
    {1, 2, {GrantKind::kListModule, 38, 38}},   {2, 0, {GrantKind::kItemA, 12, 12}},
    {2, 1, {GrantKind::kListModule, 28, 28}},   {2, 1, {GrantKind::kItemC, 36, 36}},
    {2, 2, {GrantKind::kListModule, 23, 23}},   {3, 0, {GrantKind::kItemC, 3, 3}},
    {3, 1, {GrantKind::kListModule, 22, 22}},   {3, 1, {GrantKind::kItemC, 6, 6}},
    {3, 2, {GrantKind::kListModule, 25, 25}},   {4, 0, {GrantKind::kItemC, 8, 8}},
    {4, 1, {GrantKind::kListModule, 20, 20}},   {4, 1, {GrantKind::kItemB, 14, 14}},
    {4, 2, {GrantKind::kListModule, 15, 15}},   {5, 0, {GrantKind::kItemB, 29, 29}},
    {5, 1, {GrantKind::kListModule, 32, 32}},   {5, 1, {GrantKind::kItemB, 30, 30}},
    {5, 2, {GrantKind::kListModule, 1, 1}},     {5, 2, {GrantKind::kItemB, 20, 20}},
    {6, 0, {GrantKind::kModule, 100, 100}},     {6, 0, {GrantKind::kItemC, 22, 22}},
    {6, 1, {GrantKind::kListModule, 5, 5}},     {6, 1, {GrantKind::kList16, 7, 7}},
    {6, 2, {GrantKind::kListModule, 101, 101}}, {6, 2, {GrantKind::kItemC, 47, 47}},
    {7, 0, {GrantKind::kItemC, 9, 9}},          {7, 1, {GrantKind::kListModule, 2, 2}},
    {7, 1, {GrantKind::kItemB, 18, 18}},        {7, 2, {GrantKind::kListModule, 18, 18}},
    {8, 0, {GrantKind::kItemC, 4, 4}},          {8, 1, {GrantKind::kListModule, 34, 34}},
    {8, 1, {GrantKind::kItemA, 9, 9}},          {8, 2, {GrantKind::kListModule, 19, 19}},
    {9, 0, {GrantKind::kItemC, 10, 10}},        {9, 1, {GrantKind::kListModule, 35, 35}},
    {9, 1, {GrantKind::kItemC, 25, 25}},        {9, 2, {GrantKind::kListModule, 36, 36}},
    {10, 0, {GrantKind::kItemA, 4, 4}},         {10, 1, {GrantKind::kListModule, 26, 26}},
    {10, 1, {GrantKind::kItemB, 8, 8}},         {10, 2, {GrantKind::kListModule, 30, 30}},
    {11, 0, {GrantKind::kItemC, 24, 24}},       {11, 1, {GrantKind::kListModule, 37, 37}},
    {11, 1, {GrantKind::kItemA, 10, 10}},       {11, 1, {GrantKind::kItemB, 35, 35}},
    {11, 2, {GrantKind::kListModule, 27, 27}},  {12, 0, {GrantKind::kModule, 103, 103}},
    {12, 0, {GrantKind::kItemC, 28, 28}},       {12, 1, {GrantKind::kListModule, 14, 14}},
    {12, 1, {GrantKind::kList16, 8, 8}},        {12, 2, {GrantKind::kListModule, 104, 104}},
    {12, 2, {GrantKind::kItemC, 48, 48}},       {13, 0, {GrantKind::kItemC, 15, 15}},
    {13, 1, {GrantKind::kListModule, 29, 29}},  {13, 1, {GrantKind::kItemA, 11, 11}},
    {13, 1, {GrantKind::kItemB, 26, 26}},       {13, 2, {GrantKind::kListModule, 16, 16}},
    {14, 0, {GrantKind::kItemC, 34, 34}},       {14, 1, {GrantKind::kListModule, 31, 31}},
    {14, 1, {GrantKind::kItemB, 33, 33}},       {14, 1, {GrantKind::kItemC, 32, 32}},
    {14, 2, {GrantKind::kListModule, 24, 24}},  {15, 1, {GrantKind::kListModule, 4, 4}},
    {15, 1, {GrantKind::kList24, 14, 14}},      {15, 1, {GrantKind::kItemC, 13, 13}},
    {15, 2, {GrantKind::kListModule, 3, 3}},    {16, 0, {GrantKind::kItemC, 19, 19}},
    {16, 1, {GrantKind::kListModule, 56, 56}},  {17, 0, {GrantKind::kItemB, 41, 41}},
    {17, 0, {GrantKind::kCollection9, 27, 41}}, {17, 1, {GrantKind::kListModule, 47, 47}},
    {17, 1, {GrantKind::kListModule, 60, 60}},  {17, 2, {GrantKind::kItemC, 20, 20}},
    {18, 0, {GrantKind::kItemB, 21, 21}},       {18, 1, {GrantKind::kList24, 13, 13}},
    {18, 1, {GrantKind::kItemB, 15, 15}},       {18, 1, {GrantKind::kItemC, 12, 12}},
    {18, 2, {GrantKind::kItemA, 5, 5}},         {19, 0, {GrantKind::kModule, 83, 83}},
    {19, 0, {GrantKind::kItemB, 27, 27}},       {19, 1, {GrantKind::kListModule, 52, 52}},
    {19, 1, {GrantKind::kItemC, 39, 39}},       {20, 0, {GrantKind::kItemC, 30, 30}},
    {20, 0, {GrantKind::kCollection9, 42, 56}}, {20, 1, {GrantKind::kListModule, 51, 51}},
    {20, 1, {GrantKind::kListModule, 67, 67}},  {20, 1, {GrantKind::kItemC, 43, 43}},
    {20, 2, {GrantKind::kItemC, 29, 29}},       {21, 0, {GrantKind::kItemB, 23, 23}},
    {21, 1, {GrantKind::kListModule, 55, 55}},  {21, 1, {GrantKind::kList24, 15, 15}},
    {21, 1, {GrantKind::kItemC, 41, 41}},       {22, 0, {GrantKind::kItemB, 3, 3}},
    {22, 0, {GrantKind::kItemC, 1, 1}},         {22, 1, {GrantKind::kListModule, 46, 46}},
    {22, 2, {GrantKind::kItemB, 10, 10}},       {23, 0, {GrantKind::kItemC, 18, 18}},
    {23, 1, {GrantKind::kListModule, 57, 57}},  {23, 1, {GrantKind::kListModule, 80, 80}},
    {24, 0, {GrantKind::kItemA, 2, 2}},         {24, 0, {GrantKind::kItemB, 4, 4}},
    {24, 1, {GrantKind::kListModule, 45, 45}},  {25, 0, {GrantKind::kModule, 90, 90}},
    {25, 0, {GrantKind::kItemC, 21, 21}},       {25, 1, {GrantKind::kItemB, 38, 38}},
    {25, 1, {GrantKind::kItemC, 33, 33}},       {25, 2, {GrantKind::kListModule, 92, 92}},
    {26, 0, {GrantKind::kItemB, 13, 13}},       {26, 1, {GrantKind::kListModule, 63, 63}},
    {26, 1, {GrantKind::kListModule, 71, 71}},  {26, 1, {GrantKind::kItemC, 7, 7}},
    {27, 0, {GrantKind::kItemB, 2, 2}},         {27, 2, {GrantKind::kListModule, 50, 50}},
    {27, 2, {GrantKind::kItemC, 44, 44}},       {28, 0, {GrantKind::kItemB, 17, 17}},
    {28, 0, {GrantKind::kItemC, 35, 35}},       {28, 1, {GrantKind::kListModule, 43, 43}},
    {28, 2, {GrantKind::kItemA, 3, 3}},         {29, 0, {GrantKind::kItemB, 34, 34}},
    {29, 0, {GrantKind::kCollection9, 12, 26}}, {29, 1, {GrantKind::kListModule, 54, 54}},
    {29, 2, {GrantKind::kItemB, 39, 39}},       {30, 0, {GrantKind::kItemB, 37, 37}},
    {30, 1, {GrantKind::kListModule, 40, 40}},  {30, 2, {GrantKind::kItemC, 27, 27}},
    {31, 0, {GrantKind::kItemB, 6, 6}},         {31, 1, {GrantKind::kListModule, 41, 41}},
    {31, 1, {GrantKind::kList24, 12, 12}},      {31, 2, {GrantKind::kItemC, 11, 11}},
    {32, 0, {GrantKind::kModule, 97, 97}},      {32, 0, {GrantKind::kItemA, 6, 6}},
    {32, 1, {GrantKind::kListModule, 49, 49}},  {32, 1, {GrantKind::kList16, 6, 6}},
    {32, 1, {GrantKind::kItemC, 45, 45}},       {32, 2, {GrantKind::kListModule, 98, 98}},
    {32, 2, {GrantKind::kItemC, 46, 46}},       {33, 0, {GrantKind::kItemB, 31, 31}},
    {33, 1, {GrantKind::kListModule, 65, 65}},  {33, 1, {GrantKind::kItemC, 40, 40}},
    {33, 2, {GrantKind::kListModule, 66, 66}},  {34, 0, {GrantKind::kItemB, 11, 11}},
    {34, 1, {GrantKind::kList16, 1, 1}},        {35, 0, {GrantKind::kItemB, 32, 32}},
    {35, 1, {GrantKind::kListModule, 72, 72}},  {35, 1, {GrantKind::kList16, 2, 2}},
    {35, 2, {GrantKind::kListModule, 73, 73}},  {36, 0, {GrantKind::kItemB, 12, 12}},
    {36, 0, {GrantKind::kCollection9, 57, 71}}, {36, 1, {GrantKind::kListModule, 81, 81}},
    {36, 1, {GrantKind::kItemB, 9, 9}},         {36, 2, {GrantKind::kListModule, 78, 78}},
    {37, 0, {GrantKind::kItemB, 28, 28}},       {37, 1, {GrantKind::kListModule, 42, 42}},
    {37, 1, {GrantKind::kListModule, 86, 86}},  {37, 1, {GrantKind::kList16, 4, 4}},
    {37, 1, {GrantKind::kItemC, 16, 16}},       {37, 2, {GrantKind::kItemC, 5, 5}},
    {38, 0, {GrantKind::kItemA, 8, 8}},         {38, 1, {GrantKind::kListModule, 93, 93}},
    {38, 1, {GrantKind::kList16, 5, 5}},        {38, 2, {GrantKind::kListModule, 94, 94}},
    {38, 2, {GrantKind::kListModule, 96, 96}},  {38, 2, {GrantKind::kItemC, 2, 2}},
    {39, 0, {GrantKind::kItemB, 24, 24}},       {39, 1, {GrantKind::kListModule, 53, 53}},
    {39, 2, {GrantKind::kItemB, 7, 7}},         {40, 0, {GrantKind::kItemB, 19, 19}},
    {40, 1, {GrantKind::kListModule, 44, 44}},  {41, 0, {GrantKind::kItemB, 25, 25}},
    {41, 1, {GrantKind::kListModule, 58, 58}},  {41, 1, {GrantKind::kListModule, 64, 64}},
    {41, 2, {GrantKind::kItemB, 5, 5}},         {42, 0, {GrantKind::kItemC, 14, 14}},
    {42, 1, {GrantKind::kList24, 10, 10}},      {42, 1, {GrantKind::kItemB, 22, 22}},
    {42, 1, {GrantKind::kItemC, 26, 26}},       {42, 2, {GrantKind::kListModule, 85, 85}},
    {43, 0, {GrantKind::kItemB, 1, 1}},         {43, 1, {GrantKind::kItemA, 7, 7}},
    {43, 2, {GrantKind::kItemA, 1, 1}},         {44, 0, {GrantKind::kItemB, 16, 16}},
    {44, 1, {GrantKind::kListModule, 48, 48}},  {44, 2, {GrantKind::kListModule, 87, 87}},
    {45, 0, {GrantKind::kItemC, 23, 23}},       {45, 1, {GrantKind::kListModule, 77, 77}},
    {45, 1, {GrantKind::kList16, 3, 3}},        {45, 1, {GrantKind::kItemC, 42, 42}},
    {45, 2, {GrantKind::kListModule, 79, 79}}};
// Catches a row lost or doubled while editing, though not a wrong number inside a row. An entry
// number past its name table, such as module 106 in a table of 106, still compiles, and
// FormatRewardName then leaves the name empty.
static_assert(std::size(kSongRewards) == 195, "the song reward table's grants");

// The modules stand in grant order, 12, 11, 10, 6, 8, 9, 7 and 13, not by number, so sorting them
// would change the order callers see. The range 72 to 99 continues where the song table's ranges
// end at 71.
constexpr Grant kEasyCompletion[] = {{GrantKind::kListModule, 12, 12}, {GrantKind::kListModule, 11, 11},
                                     {GrantKind::kListModule, 10, 10}, {GrantKind::kListModule, 6, 6},
                                     {GrantKind::kListModule, 8, 8},   {GrantKind::kListModule, 9, 9},
                                     {GrantKind::kListModule, 7, 7},   {GrantKind::kListModule, 13, 13},
                                     {GrantKind::kList24, 9, 9},       {GrantKind::kCollection9, 72, 99}};
// Six modules, two item C entries and a range of 25 numbers. The second collection part starts at
// 150, so numbers 100 to 149 appear in none of these tables.
constexpr Grant kNormalCompletion[] = {
    {GrantKind::kListModule, 39, 39}, {GrantKind::kListModule, 62, 62}, {GrantKind::kListModule, 70, 70},
    {GrantKind::kListModule, 84, 84}, {GrantKind::kListModule, 91, 91}, {GrantKind::kListModule, 76, 76},
    {GrantKind::kItemC, 37, 37},      {GrantKind::kItemC, 38, 38},      {GrantKind::kCollection10, 150, 174}};
// Ten modules, then item B 42 to 50, which follow on from 41, the highest item B of the song
// table, then 20 collection numbers that carry on from NORMAL's 174. Item B 50 is the last index
// its 51-entry name table holds.
constexpr Grant kHardCompletion[] = {
    {GrantKind::kListModule, 59, 59},   {GrantKind::kListModule, 74, 74},    {GrantKind::kListModule, 68, 68},
    {GrantKind::kListModule, 88, 88},   {GrantKind::kListModule, 89, 89},    {GrantKind::kListModule, 82, 82},
    {GrantKind::kListModule, 95, 95},   {GrantKind::kListModule, 99, 99},    {GrantKind::kListModule, 105, 105},
    {GrantKind::kListModule, 102, 102}, {GrantKind::kItemB, 42, 42},         {GrantKind::kItemB, 43, 43},
    {GrantKind::kItemB, 44, 44},        {GrantKind::kItemB, 45, 45},         {GrantKind::kItemB, 46, 46},
    {GrantKind::kItemB, 47, 47},        {GrantKind::kItemB, 48, 48},         {GrantKind::kItemB, 49, 49},
    {GrantKind::kItemB, 50, 50},        {GrantKind::kCollection10, 175, 194}};

}  // namespace

// The bounds are tested before the table is read, so -1 and 47 both give -1 instead of an access
// outside the array. The answer is one step, not the chain: song 22 gives 34, and 34 in turn gives
// 11.
int32_t NextSongOf(int32_t song) { return song >= 0 && song < kBuiltInSongs ? kNextSong[song] : -1; }

// Hands out the table itself, not a selection: the caller walks all 195 rows and compares song and
// difficulty. The pointer stays valid for the whole run and must not be freed.
const SongReward* SongRewards(size_t& count) {
  count = std::size(kSongRewards);
  return kSongRewards;
}

// Each size comes from the chosen array itself, so a grant added to one of them needs no change
// here. Nothing tests whether the songs were cleared; the caller must know that before it grants
// these.
const Grant* CompletionRewards(int32_t difficulty, size_t& count) {
  switch (difficulty) {
    case 0:
      count = std::size(kEasyCompletion);
      return kEasyCompletion;
    case 1:
      count = std::size(kNormalCompletion);
      return kNormalCompletion;
    case 2:
      count = std::size(kHardCompletion);
      return kHardCompletion;
    // EXTREME and any number outside 0 to 2 end here. The zero count goes with the null pointer,
    // so a loop over count grants never reads it.
    default:
      count = 0;
      return nullptr;
  }
}

}  // namespace play
