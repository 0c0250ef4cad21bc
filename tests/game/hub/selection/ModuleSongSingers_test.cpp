// The song's singers beside the module list: which singers the faces and
// names stand for, and that a record's stray module shows none.
#include "game/hub/selection/ModuleSongSingers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace MyRoom {
namespace {

TEST(ModuleSongSingers, TheSingersOfTheSongsModules) {
  struct Case {
    const char* name;
    int32_t songFirst, songSecond, singers;
    int32_t first, second;
  };
  const Case cases[] = {
      {"no song", 46, 80, 0, -1, -1},
      {"one singer", 46, 80, 1, 0, -1},
      {"a duet", 46, 80, 2, 0, 3},
      {"a duet without a second module", 61, -1, 2, 1, -1},
      {"range ends", 60, 105, 2, 0, 8},
      {"an extra-content record's stray modules", 106, 400, 2, -1, -1},
      {"a negative module", -3, 97, 2, -1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SongSingers singers = GetSongSingers(c.songFirst, c.songSecond, c.singers);
    EXPECT_EQ(singers.first, c.first);
    EXPECT_EQ(singers.second, c.second);
  }
}

TEST(ModuleSongSingers, FaceSpritesFollowTheSingers) {
  struct Case {
    int32_t singer, sprite;
  };
  for (const Case& c : {Case{0, 47}, Case{8, 55}, Case{9, -1}, Case{-1, -1}}) {
    SCOPED_TRACE(c.singer);
    EXPECT_EQ(GetSingerFaceSprite(c.singer), c.sprite);
  }
}

}  // namespace
}  // namespace MyRoom
