// The catalogue's item pictures (offered or not, the extra kinds, pairs
// outside the table) and description lines, read against the program's
// text table.
#include "game/app/CatalogueItems.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/edit/EditTextsFixture.h"

namespace app {
namespace {

// Checks which sprite slot and frame stand for a catalogue item, and which text lines describe it.
// Pictures depend on the snapshot behind GetCatalogueSnapshot, which both picture tests write in
// place: the first clears it and offers a few items, the second offers everything, so neither
// relies on what was there before. The lines are read from the program texts, which must be loaded
// before the lookups.
TEST(CataloguePictures, OfferedItemsShowTheirOwnPictureAndOthersTheClosedOne) {
  CatalogueSnapshot& snapshot = GetCatalogueSnapshot();
  snapshot = {};
  snapshot.offered[0][0] = snapshot.offered[0][13] = snapshot.offered[2][48] = snapshot.offered[3][5] = 1;
  snapshot.offered[14][2] = snapshot.offered[1][50] = snapshot.offered[6][60] = 1;
  snapshot.offered[0][20] = 1;  // past category 0's 14 candidates
  // An item not offered gets slot 2, frame 7. Categories can share a slot: item 5 of category 3
  // has frame 19 in slot 0, which is 14 + 5 and so clear of category 0's 14 items.
  const struct {
    int32_t category, item, slot, frame;
  } cases[] = {
      {0, 0, 0, 0},   {0, 13, 0, 13}, {1, 50, 1, 50}, {2, 48, 2, 58}, {3, 5, 0, 19}, {14, 2, 5, 9},
      {6, 60, 3, 13}, {0, 1, 2, 7},   {0, 20, 2, 7},  {-1, 0, 2, 7},  {0, -1, 2, 7}, {0, 64, 2, 7},
      {15, 0, 2, 9},  {17, 63, 2, 9}, {18, 0, 2, 8},  {19, 0, 2, 7},
  };
  for (const auto& c : cases) {
    const CataloguePicture picture = GetCataloguePicture(c.category, c.item);
    EXPECT_EQ(picture.slot, c.slot) << c.category << " " << c.item;
    EXPECT_EQ(picture.frame, c.frame) << c.category << " " << c.item;
  }
}

TEST(CataloguePictures, NoTwoItemsOfOneSlotShareAFrameNorTakeTheSpecialOnes) {
  CatalogueSnapshot& snapshot = GetCatalogueSnapshot();
  // With its flag left at 0 an item would show the closed picture, slot 2 frame 7, and fail the
  // checks below.
  for (auto& row : snapshot.offered)
    for (uint8_t& flag : row) flag = 1;
  bool used[7][64] = {};
  for (int32_t category = 0; category < kCatalogueCategories; ++category) {
    for (int32_t item = 0; item < GetCatalogueCandidateCount(category); ++item) {
      const CataloguePicture p = GetCataloguePicture(category, item);
      ASSERT_LT(p.slot, 7);
      // A sprite set holds at most 64 frames.
      ASSERT_LT(p.frame, 64) << category << " " << item;
      EXPECT_FALSE(used[p.slot][p.frame]) << category << " " << item;
      EXPECT_FALSE(p.slot == 2 && p.frame >= 7 && p.frame <= 9) << category << " " << item;
      used[p.slot][p.frame] = true;
    }
  }
}

TEST(CatalogueItemLines, RoomItemsHaveANameAndALineOfTheirKind) {
  LoadDataProgramTexts();
  // The number in a name is the item plus one, so item 50 reads 51.
  const struct {
    int32_t category, item;
    std::string lines[3];
  } cases[] = {
      {0, 0, {"Room item A 01", "Goes on the room's floor.", ""}},
      {1, 50, {"Room item B 51", "Goes on a shelf or a table.", ""}},
      {2, 0, {"Room item C 01", "Hangs on the room's wall.", ""}},
      {3, 5, {"Gift box 06", "Opens with a small surprise.", ""}},
      {4, 8, {"Room theme 09", "Changes the whole room.", ""}},
      {5, 15, {"Extra 16", "Unlocks a room feature.", ""}},
      {6, 0, {"", "", ""}},
      {0, 14, {"", "", ""}},
      {15, 0, {"", "", ""}},
      {-1, 0, {"", "", ""}},
  };
  for (const auto& c : cases) {
    const char* lines[kCatalogueLineCount];
    GetCatalogueItemLines(c.category, c.item, lines);
    // The comparison with a std::string reads through lines[i], so a line without text must be an
    // empty string and not null.
    for (int32_t i = 0; i < kCatalogueLineCount; ++i) EXPECT_EQ(lines[i], c.lines[i]) << c.category << " " << c.item;
  }
}

}  // namespace
}  // namespace app
