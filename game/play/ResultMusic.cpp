#include "game/play/ResultMusic.h"

#include <iterator>

namespace play {
namespace {

constexpr int32_t kResultMusic[][kResultMusicEntries] = {
    {114, 113, 112, 111, 110, 109}, {126, 125, 124, 123, 122, 121}, {96, 95, 94, 93, 92, 91},
    {102, 101, 100, 99, 98, 97},    {90, 89, 88, 87, 86, 85},       {108, 107, 106, 105, 104, 103},
    {120, 119, 118, 117, 116, 115}, {84, 83, 82, 81, 80, 79},       {132, 131, 130, 129, 128, 127},
};
static_assert(std::size(kResultMusic) == kResultMusicSingers, "one row a singer");

// A failed song takes the row's sixth entry, which no clear rank uses.
constexpr int32_t kFailedEntry = kResultMusicEntries - 1;

}  // namespace

int32_t GetResultMusic(int32_t singer, int32_t rank) {
  if (singer < 0 || singer >= kResultMusicSingers || rank < 0 || rank > 5) return -1;
  return kResultMusic[singer][rank == 0 ? kFailedEntry : rank - 1];
}

}  // namespace play
