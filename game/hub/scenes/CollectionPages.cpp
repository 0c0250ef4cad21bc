/*
 * Maps between the gallery's pages, its picture numbers and the sprites that show them. PictureAt
 * defines which slots are filled, and the cursor moves build on it by stepping with Wrap until a
 * filled slot turns up. The thumbnail and full-picture lookups share one table of picture ranges.
 */
#include "game/hub/scenes/CollectionPages.h"

#include <iterator>

#include "game/app/save/CKruSaveData.h"

namespace hub {
namespace {

// Pictures 2 to 206 fill pages 0 to 8 in order.
constexpr int32_t kFirstPagedPicture = 2;
constexpr int32_t kPagedPages = 9;
constexpr int32_t kPagedSlots = kPagedPages * kCollectionSlots;

// The thumbnails and full pictures by ranges of pictures: a range's first
// thumbnail frame and full-picture set are those of its first picture; the
// full pictures of a range are every second set.
struct PictureRange {
  int32_t first, last;
  int32_t setSlot, firstFrame;
  int32_t firstSet;
};
// The ranges must stay in step with the picture numbers. Pictures 2 to 65 use 64 x 2 sets from
// 937, so picture 66 starts at 1065.
constexpr PictureRange kRanges[] = {
    {0, 1, 5, 45, -1},             // the opening movie and the staff roll
    {2, 65, 2, 0, 937},            //
    {66, 99, 3, 0, 937 + 2 * 64},  // the full pictures go on from the range before
    {100, 149, 4, 0, 1141},        //
    {150, 194, 5, 0, 1241},        //
    {195, 206, 5, 47, 1331},       //
};
static_assert(std::size(kRanges) == 6, "six ranges of pictures");

const PictureRange* RangeOf(int32_t picture) {
  for (const PictureRange& range : kRanges) {
    if (picture >= range.first && picture <= range.last) return &range;
  }
  return nullptr;
}

// The second step is needed because % keeps the sign: Wrap(-1, 6) goes from -1 to 5.
int32_t Wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

}  // namespace

int32_t PictureAt(int32_t page, int32_t slot) {
  if (page < 0 || page >= kCollectionPages || slot < 0 || slot >= kCollectionSlots) return kNoPicture;
  if (page == kExtrasPage) return slot <= kStaffRollPicture ? slot : kNoPicture;
  // Page 8, slot 12 gives 2 + 192 + 12 = 206, the last picture; slot 13 gives 207 and is empty.
  const int32_t picture = kFirstPagedPicture + page * kCollectionSlots + slot;
  return picture < kCollectionPictures ? picture : kNoPicture;
}

Thumbnail PictureThumbnail(int32_t picture) {
  const PictureRange* range = RangeOf(picture);
  if (range == nullptr) return {0, 0};
  return {range->setSlot, range->firstFrame + picture - range->first};
}

int32_t FullPictureSet(int32_t picture) {
  const PictureRange* range = RangeOf(picture);
  if (range == nullptr || range->firstSet < 0) return -1;
  // Picture 70 gives 1065 + 2 x 4 = 1073.
  return range->firstSet + 2 * (picture - range->first);
}

CollectionPlace MoveInPage(CollectionPlace place, int32_t dx, int32_t dy) {
  CollectionPlace moved = place;
  // Six steps go once round a row and more than once round a column of four, so either direction
  // is searched completely.
  for (int32_t step = 0; step < kCollectionColumns; ++step) {
    moved.column = Wrap(moved.column + dx, kCollectionColumns);
    moved.row = Wrap(moved.row + dy, kCollectionRows);
    if (moved.Picture() != kNoPicture) return moved;
  }
  return place;
}

CollectionPlace TurnPage(CollectionPlace place, int32_t delta) {
  CollectionPlace turned = place;
  turned.page = Wrap(place.page + delta, kCollectionPages);
  // Slot 20 turned onto page 8 walks back to slot 12, which is column 0, row 2.
  for (int32_t slot = turned.Slot(); slot > 0 && turned.Picture() == kNoPicture; --slot) {
    turned.column = (slot - 1) % kCollectionColumns;
    turned.row = (slot - 1) / kCollectionColumns;
  }
  return turned;
}

CollectionPlace NextCollected(const CKruSaveData& save, CollectionPlace place, int32_t delta) {
  const int32_t start = place.page >= kPagedPages ? 0 : place.page * kCollectionSlots + place.Slot();
  // Stops one short of a full turn, so the starting slot is not tested. Going back from slot 0
  // passes the empty slots 215 to 205 and reaches picture 206 at 204.
  for (int32_t step = 1; step < kPagedSlots; ++step) {
    const int32_t at = Wrap(start + step * delta, kPagedSlots);
    const int32_t picture = PictureAt(at / kCollectionSlots, at % kCollectionSlots);
    if (picture == kNoPicture || !save.IsCollectionOwned(picture)) continue;
    const int32_t slot = at % kCollectionSlots;
    return {at / kCollectionSlots, slot % kCollectionColumns, slot / kCollectionColumns};
  }
  return place;
}

}  // namespace hub
