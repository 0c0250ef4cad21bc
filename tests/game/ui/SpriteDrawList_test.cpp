// The drawing order of the visible sprites.
#include "game/ui/SpriteDrawList.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui {
namespace {

// Sorts record arrays with SortByDepth and compares the record indices it lists. Listed returns
// the first count entries in drawing order and checks on the way that the rest of the list holds
// -1.
std::vector<int> Listed(const SpriteRecord (&records)[kSpriteRecordCount]) {
  SpriteDrawList list{};
  SortByDepth(records, list);
  std::vector<int> order(list.entries, list.entries + list.count);
  for (int i = list.count; i < kSpriteRecordCount; ++i) EXPECT_EQ(list.entries[i], -1);
  return order;
}

TEST(SpriteDrawListTest, AscendingDepthWithEqualDepthsInRecordOrder) {
  static SpriteRecord records[kSpriteRecordCount] = {};
  const float depths[] = {5.0f, 1.0f, 5.0f, 100.0f, 0.0f, 1.0f};
  for (int i = 0; i < 6; ++i) records[i] = MakeSpriteRecord(0, 0, kAnchorCentre, 0, 0, depths[i]);
  // Record 4 has depth 0, records 1 and 5 share 1, records 0 and 2 share 5, and record 3 comes
  // last at 100.
  EXPECT_EQ(Listed(records), (std::vector<int>{4, 1, 5, 0, 2, 3}));
}

TEST(SpriteDrawListTest, HiddenFreeAndTooDeepSpritesAreNotListed) {
  static SpriteRecord records[kSpriteRecordCount] = {};
  for (int i = 0; i < 5; ++i) records[i] = MakeSpriteRecord(0, 0, kAnchorCentre, 0, 0, 1.0f);
  // The limit itself is already too deep; record 4 shows that 100 is not.
  records[0].depth = kSpriteDepthLimit;
  records[1].depth = 1000.0f;
  records[2].visible = 0;
  records[3].used = 0;
  records[4].depth = 100.0f;
  EXPECT_EQ(Listed(records), (std::vector<int>{4}));
}

TEST(SpriteDrawListTest, EveryRecordFitsTheList) {
  static SpriteRecord records[kSpriteRecordCount] = {};
  for (int i = 0; i < kSpriteRecordCount; ++i) {
    // Depths fall as the index rises, down to 0.25 for the last record, so the order must be the
    // exact reverse of the array.
    records[i] = MakeSpriteRecord(0, 0, kAnchorCentre, 0, 0, static_cast<float>(kSpriteRecordCount - i) / 4);
  }
  const std::vector<int> order = Listed(records);
  ASSERT_EQ(order.size(), static_cast<size_t>(kSpriteRecordCount));
  EXPECT_EQ(order.front(), kSpriteRecordCount - 1);
  EXPECT_EQ(order.back(), 0);
}

}  // namespace
}  // namespace ui
