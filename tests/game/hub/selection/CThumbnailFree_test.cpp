// The song thumbnail's cleared mark: any difficulty cleared, or the chosen
// one once a difficulty is chosen; nothing past the song records.
#include "game/hub/selection/CThumbnailFree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/app/save/CKruSaveData.h"

namespace MyRoom {
namespace {

TEST(CThumbnailFree, TheClearedMarkFollowsTheChosenDifficulty) {
  auto save = std::make_unique<CKruSaveData>();
  save->GetDifficulty(22, 2)->countersA[3] = 1;  // HARD cleared
  save->GetDifficulty(23, 0)->countersA[1] = 4;  // played, rank 1: not a clear
  struct Case {
    int32_t song;
    bool chosen;
    int32_t difficulty;
    bool cleared;
  };
  const Case cases[] = {
      {22, false, 0, true}, {22, true, 2, true},    {22, true, 1, false}, {23, false, 0, false},
      {22, true, 9, false}, {500, false, 0, false}, {-1, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.song << " " << c.chosen << " " << c.difficulty);
    EXPECT_EQ(IsFreeSongCleared(*save, c.song, c.chosen, c.difficulty), c.cleared);
  }
}

}  // namespace
}  // namespace MyRoom
