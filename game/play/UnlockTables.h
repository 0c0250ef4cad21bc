// The fixed reward tables of a song's end: the next song each song unlocks,
// the rewards of each song per cleared difficulty and the rewards of
// clearing every song on a difficulty.
#pragma once

#include <cstddef>
#include <cstdint>

namespace play {

// What a grant marks, and so which notice it queues.
enum class GrantKind : int8_t {
  kModule,      // module owned and listed (notice kind 4)
  kListModule,  // module listed (5)
  kList16,      // entry of the 16-entry list (6)
  kList24,      // entry of the 24-entry list (7)
  kItemA,       // the three item lists (8)
  kItemB,
  kItemC,
  kCollection9,   // collection range, first part (9)
  kCollection10,  // collection range, second part (10)
};

// One grant: entry `first` (a collection range runs first to last).
struct Grant {
  GrantKind kind;
  int16_t first;
  int16_t last;
};

// A song's rewards for having cleared it on `difficulty` (0 EASY to 2 HARD).
struct SongReward {
  int8_t song;
  int8_t difficulty;
  Grant grant;
};

// The song unlocked by clearing `song`; -1 for songs that unlock none.
int32_t NextSongOf(int32_t song);

// Every song reward, by song then difficulty then table order.
const SongReward* SongRewards(size_t& count);

// The rewards of every song 0 to 45 cleared on `difficulty` (EASY, NORMAL
// and HARD have some; EXTREME none), in grant order.
const Grant* CompletionRewards(int32_t difficulty, size_t& count);

}  // namespace play
