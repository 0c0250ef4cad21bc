// The status-icon tray: the order of icons by priority (equal ones in
// their order of coming), the refusals, removal closing the gap, the
// places from the right and the shown flag passed to later icons.
#include "game/room/support/CVRStatusIcons.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/room/support/RoomSpriteFixture.h"

namespace LumisongRoom {
namespace {

class StatusIconsTest : public room_test::RoomSpriteFixture {
 protected:
  void SetUp() override {
    RoomSpriteFixture::SetUp();
    for (int32_t id = 1; id <= 6; ++id) Make(id);
    tray.Reset();
  }
  // {sprite id, priority} of the entries in order, empty ones included.
  std::vector<std::pair<int, int>> Entries() const {
    std::vector<std::pair<int, int>> out;
    for (int32_t i = 0; i < CVRStatusIcons::kCapacity; ++i)
      out.emplace_back(tray.GetEntry(i).spriteId, tray.GetEntry(i).priority);
    return out;
  }
  CVRStatusIcons tray;
};

TEST_F(StatusIconsTest, IconsGoInByPriorityAndEqualOnesKeepTheirOrder) {
  const struct {
    std::vector<std::pair<int, int>> adds;  // {priority, id}
    std::vector<std::pair<int, int>> want;
  } cases[] = {
      {{{5, 1}, {3, 2}, {5, 3}}, {{2, 3}, {1, 5}, {3, 5}, {-1, 0}}},
      {{{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {{{4, 1}, {3, 2}, {2, 3}, {1, 4}}, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}},
      {{{2, 1}, {2, 1}}, {{1, 2}, {-1, 0}, {-1, 0}, {-1, 0}}},                       // the id twice
      {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 5}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},  // a fifth, in front
      {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 5}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},  // a fifth, behind
      {{{0, 1}, {-3, 2}, {0, 3}, {-3, 4}}, {{2, -3}, {4, -3}, {1, 0}, {3, 0}}},
  };
  for (const auto& c : cases) {
    tray.Reset();
    for (const auto& [priority, id] : c.adds) tray.Add(priority, id);
    EXPECT_EQ(Entries(), c.want) << c.adds.size() << " adds, first id " << c.adds[0].second;
    int32_t used = 0;
    for (const auto& entry : c.want) used += entry.first != -1;
    EXPECT_EQ(tray.GetCount(), used);
  }
}

TEST_F(StatusIconsTest, TheFirstIconSitsRightmostAndEachNext23PixelsLeft) {
  tray.Add(5, 1);
  tray.Add(3, 2);
  tray.Add(5, 3);
  const struct {
    int32_t id;
    float x;
  } places[] = {{2, 451.0f}, {1, 428.0f}, {3, 405.0f}};
  for (const auto& p : places) {
    EXPECT_FLOAT_EQ(Sprite(p.id).x, p.x) << p.id;
    EXPECT_FLOAT_EQ(Sprite(p.id).y, 23.0f) << p.id;
  }
}

TEST_F(StatusIconsTest, RemovingClosesTheGapHidesTheIconAndLaysOutAgain) {
  tray.ShowAll(1);
  tray.Add(1, 1);
  tray.Add(2, 2);
  tray.Add(3, 3);
  tray.Remove(1);
  EXPECT_EQ(Entries(), (std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {-1, 0}, {-1, 0}}));
  EXPECT_EQ(tray.GetCount(), 2);
  EXPECT_EQ(Sprite(1).visible, 0);
  EXPECT_EQ(Sprite(2).visible, 1);
  EXPECT_FLOAT_EQ(Sprite(2).x, 451.0f);
  EXPECT_FLOAT_EQ(Sprite(3).x, 428.0f);
  tray.Remove(6);  // not in the tray
  EXPECT_EQ(tray.GetCount(), 2);
  tray.Remove(3);
  tray.Remove(2);
  EXPECT_EQ(tray.GetCount(), 0);
  EXPECT_EQ(tray.GetEntry(0).spriteId, -1);
}

TEST_F(StatusIconsTest, AddedIconsFollowTheShownFlag) {
  tray.Add(1, 1);
  EXPECT_EQ(Sprite(1).visible, 0);  // the tray starts hidden
  tray.ShowAll(1);
  EXPECT_EQ(Sprite(1).visible, 1);
  tray.Add(2, 2);
  EXPECT_EQ(Sprite(2).visible, 1);
  tray.ShowAll(0);
  EXPECT_EQ(Sprite(1).visible, 0);
  EXPECT_EQ(Sprite(2).visible, 0);
  EXPECT_EQ(Sprite(4).visible, 1);  // not in the tray: left alone
}

}  // namespace
}  // namespace LumisongRoom
