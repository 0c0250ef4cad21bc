// The second singer's character comes from the game pool; a full pool
// leaves the slot empty instead of failing later.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "tests/game/app/save/SaveUtilityFixture.h"

namespace {

class EditSecondSingerTest : public save_test::SaveUtilityTest {};

TEST_F(EditSecondSingerTest, AFullGamePoolLeavesTheSecondSlotEmpty) {
  auto edit = std::make_unique<CKruEditData>();
  std::vector<void*> blocks;
  for (uint32_t size = 1u << 20; size >= 64; size /= 2) {
    while (void* block = AllocateFromGamePool(size)) blocks.push_back(block);
  }
  EXPECT_EQ(edit->EnsureSecondSinger(), nullptr);
  EXPECT_EQ(edit->GetSinger(1), nullptr);
  for (void* block : blocks) FreeToGamePool(block);
  stage::CKruPvChara* made = edit->EnsureSecondSinger();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(edit->GetSinger(1), made);
  EXPECT_EQ(edit->EnsureSecondSinger(), nullptr) << "made once";
  EXPECT_EQ(edit->GetSinger(1), made);
  edit->ReleaseSecondSinger();
  EXPECT_EQ(edit->GetSinger(1), nullptr);
}

}  // namespace
