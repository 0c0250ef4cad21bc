// The gallery's pages and pictures: the page table, each range's thumbnail
// and full picture, the cursor's moves over empty slots, page turns, full
// view's paging over the collected pictures and the collected share.
#include "game/hub/scenes/CollectionPages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "game/app/save/CKruSaveData.h"

namespace hub {
namespace {

// A record with exactly the pictures `collected` collected.
std::unique_ptr<CKruSaveData> Collected(std::initializer_list<int32_t> collected) {
  // The caller owns the returned record.
  auto save = std::make_unique<CKruSaveData>();
  for (int32_t picture = 0; picture < kCollectionPictures; ++picture) {
    // Every flag is cleared first, so the result rests on the list alone and not on what a new
    // record starts with.
    save->SetUnlockA(UnlockKind::kCollection, picture, 0);
  }
  for (int32_t picture : collected) save->SetUnlockA(UnlockKind::kCollection, picture, 1);
  return save;
}

TEST(CollectionPagesTest, PagesHoldPicturesTwoTo206ThenTheExtras) {
  struct Case {
    int32_t page, slot, picture;
  };
  // A page has slots 0 to 23, and on pages 0 to 8 the picture is 2 + 24 * page + slot: page 8,
  // slot 12 gives 2 + 192 + 12 = 206, the last one. Slot 13 would be 207, so it is empty. A page
  // or slot out of range also gives kNoPicture.
  constexpr Case kCases[] = {
      {0, 0, 2},           {0, 23, 25},         {1, 0, 26},          {8, 0, 194},         {8, 12, 206},
      {8, 13, kNoPicture}, {8, 23, kNoPicture}, {9, 0, 0},           {9, 1, 1},           {9, 2, kNoPicture},
      {9, 23, kNoPicture}, {10, 0, kNoPicture}, {-1, 0, kNoPicture}, {0, 24, kNoPicture}, {0, -1, kNoPicture},
  };
  for (const Case& c : kCases) { EXPECT_EQ(PictureAt(c.page, c.slot), c.picture) << c.page << " " << c.slot; }
}

TEST(CollectionPagesTest, EachRangeHasItsThumbnailAndFullPicture) {
  struct Case {
    int32_t picture, setSlot, frame, fullSet;
  };
  // The cases sit on both ends of each range. Within a range the frame rises by one and the full
  // set by two per picture: 65 is 63 after 2, so frame 63 and set 937 + 126 = 1063. Sets do not
  // run on from 99 to 100 (1131, then 1141), and frames jump from 44 to 47 at picture 195, because
  // 45 and 46 belong to pictures 0 and 1. Those two have no full set, hence -1.
  constexpr Case kCases[] = {
      {0, 5, 45, -1},     {1, 5, 46, -1},     {2, 2, 0, 937},     {65, 2, 63, 1063}, {66, 3, 0, 1065},
      {99, 3, 33, 1131},  {100, 4, 0, 1141},  {149, 4, 49, 1239}, {150, 5, 0, 1241}, {194, 5, 44, 1329},
      {195, 5, 47, 1331}, {206, 5, 58, 1353}, {207, 0, 0, -1},    {-1, 0, 0, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.picture);
    const Thumbnail thumbnail = PictureThumbnail(c.picture);
    EXPECT_EQ(thumbnail.setSlot, c.setSlot);
    EXPECT_EQ(thumbnail.frame, c.frame);
    EXPECT_EQ(FullPictureSet(c.picture), c.fullSet);
  }
}

TEST(CollectionPagesTest, TheCursorWrapsAndJumpsOverEmptySlots) {
  struct Case {
    const char* what;
    CollectionPlace from;
    int32_t dx, dy;
    CollectionPlace to;
  };
  // Places are page, column, row on a grid of six columns by four rows, with slot = row * 6 +
  // column. A move keeps stepping the same way, wrapping, until it meets a picture; where the row
  // or column holds no other, it ends where it began, as from {8, 0, 2} to the left.
  const Case kCases[] = {
      {"up wraps", {0, 2, 0}, 0, -1, {0, 2, 3}},
      {"down wraps", {0, 2, 3}, 0, 1, {0, 2, 0}},
      {"left wraps", {0, 0, 1}, -1, 0, {0, 5, 1}},
      {"right wraps", {0, 5, 1}, 1, 0, {0, 0, 1}},
      // Page 8 holds 13 pictures: its third row only the first column.
      {"down over the empty rows", {8, 1, 1}, 0, 1, {8, 1, 0}},
      {"up over the empty rows", {8, 1, 0}, 0, -1, {8, 1, 1}},
      {"left across the wrap", {8, 0, 2}, -1, 0, {8, 0, 2}},
      {"right on a full row", {8, 5, 1}, 1, 0, {8, 0, 1}},
      {"the extras' right", {9, 1, 0}, 1, 0, {9, 0, 0}},
      {"the extras' left across the wrap", {9, 0, 0}, -1, 0, {9, 1, 0}},
      {"the extras' down", {9, 1, 0}, 0, 1, {9, 1, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const CollectionPlace to = MoveInPage(c.from, c.dx, c.dy);
    EXPECT_EQ(to.page, c.to.page);
    EXPECT_EQ(to.column, c.to.column);
    EXPECT_EQ(to.row, c.to.row);
  }
}

TEST(CollectionPagesTest, ATurnToAShorterPageMovesBackToItsLastFilledSlot) {
  struct Case {
    const char* what;
    CollectionPlace from;
    int32_t delta;
    CollectionPlace to;
  };
  // The slot is kept if the new page fills it. From {7, 4, 3}, slot 22, page 8 ends at slot 12,
  // which is column 0, row 2; slot 11 from {7, 5, 1} is filled and stays.
  const Case kCases[] = {
      {"forward", {0, 3, 2}, 1, {1, 3, 2}},
      {"back wraps to the extras", {0, 3, 2}, -1, {9, 1, 0}},
      {"forward wraps from the extras", {9, 1, 0}, 1, {0, 1, 0}},
      {"to page 8 past its end", {7, 4, 3}, 1, {8, 0, 2}},
      {"to page 8 inside it", {7, 5, 1}, 1, {8, 5, 1}},
      {"to the extras", {8, 0, 2}, 1, {9, 1, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const CollectionPlace to = TurnPage(c.from, c.delta);
    EXPECT_EQ(to.page, c.to.page);
    EXPECT_EQ(to.column, c.to.column);
    EXPECT_EQ(to.row, c.to.row);
    // Holds for each case: the cursor never lands on an empty slot after a turn.
    EXPECT_NE(to.Picture(), kNoPicture);
  }
}

TEST(CollectionPagesTest, FullViewPagesOverTheCollectedPicturesOfPagesZeroToEight) {
  // Pictures 0 and 1 are collected on purpose: paging that entered the extras would stop on them
  // instead of wrapping between 206 and 3.
  const auto save = Collected({0, 1, 3, 30, 206});
  const CollectionPlace at3{0, 1, 0};
  // Ties the coordinates to the picture: slot 1 of page 0 is 2 + 1 = 3.
  ASSERT_EQ(at3.Picture(), 3);
  struct Case {
    const char* what;
    CollectionPlace from;
    int32_t delta;
    int32_t picture;
  };
  const Case kCases[] = {
      {"next", at3, 1, 30},
      {"next over the page", {1, 4, 0}, 1, 206},
      {"next wraps past page 8, not to the extras", {8, 0, 2}, 1, 3},
      {"previous wraps before page 0", at3, -1, 206},
      {"previous", {8, 0, 2}, -1, 30},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NextCollected(*save, c.from, c.delta).Picture(), c.picture);
  }
  // With nothing else collected the search must still end, coming round to its start.
  const auto alone = Collected({50});
  const CollectionPlace at50 = {2, 0, 0};
  ASSERT_EQ(at50.Picture(), 50);
  EXPECT_EQ(NextCollected(*alone, at50, 1).Picture(), 50) << "the open picture alone: it stays";
}

TEST(CollectionPagesTest, TheCollectedShareIsOfAll207Pictures) {
  char printed[16];
  std::snprintf(printed, sizeof printed, "%3.0f%%", Collected({})->CollectionPercent());
  EXPECT_STREQ(printed, "  0%");
  const float one = Collected({100})->CollectionPercent();
  // The share is in percent, not a fraction: one picture is about 0.483, which the format below
  // rounds to 0.
  EXPECT_NEAR(one, 100.0f / 207.0f, 1e-4f);
  std::snprintf(printed, sizeof printed, "%3.0f%%", one);
  EXPECT_STREQ(printed, "  0%");
  auto all = Collected({});
  for (int32_t picture = 0; picture < kCollectionPictures; ++picture)
    all->SetUnlockA(UnlockKind::kCollection, picture, 1);
  // The full share must come out as 100 and fill the three-character width, leaving no padding.
  std::snprintf(printed, sizeof printed, "%3.0f%%", all->CollectionPercent());
  EXPECT_STREQ(printed, "100%");
}

}  // namespace
}  // namespace hub
