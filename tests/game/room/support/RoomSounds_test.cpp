// Room sound numbers against their bank ids: both runs, the jump after
// sound 35 and the numbers outside 0 to 47.
#include "game/room/support/RoomSounds.h"

#include <gtest/gtest.h>

namespace LumisongRoom {
namespace {

TEST(RoomSounds, NumbersNameTheirBanksInTwoRuns) {
  const struct {
    int32_t n, id;
  } cases[] = {{0, 2630}, {1, 2631}, {35, 2665}, {36, 2687}, {47, 2698}, {-1, -1}, {48, -1}, {-2630, -1}};
  for (const auto& c : cases) EXPECT_EQ(GetRoomSoundId(c.n), c.id) << c.n;
}

TEST(RoomSounds, ABadNumberLoadsNothing) {
  EXPECT_FALSE(LoadRoomSound(-1));
  EXPECT_FALSE(LoadRoomSound(48));
}

}  // namespace
}  // namespace LumisongRoom
