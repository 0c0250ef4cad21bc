// The gallery's pictures and pages: 207 pictures on ten pages of 4 rows by
// 6 columns. Pages 0 to 8 hold pictures 2 to 206 in order (page 8 ends
// with eleven empty slots); page 9 holds pictures 0 (the opening movie) and
// 1 (the staff roll). Each picture's thumbnail (set slot and frame of the
// browser's sprite group) and the sprite set of its full picture.
#pragma once

#include <cstdint>

class CKruSaveData;

namespace hub {

inline constexpr int32_t kCollectionPictures = 207;
inline constexpr int32_t kCollectionPages = 10;
inline constexpr int32_t kCollectionColumns = 6;
inline constexpr int32_t kCollectionRows = 4;
inline constexpr int32_t kCollectionSlots = kCollectionColumns * kCollectionRows;
// The page of pictures 0 and 1; full view pages over the others only.
inline constexpr int32_t kExtrasPage = 9;
// An empty slot.
inline constexpr int32_t kNoPicture = kCollectionPictures;
inline constexpr int32_t kOpeningMoviePicture = 0;
inline constexpr int32_t kStaffRollPicture = 1;

// The picture in `slot` (row x 6 + column) of `page`; kNoPicture for an
// empty slot or a place outside the pages.
int32_t PictureAt(int32_t page, int32_t slot);

struct Thumbnail {
  int32_t setSlot;
  int32_t frame;
};
// The thumbnail of a picture in 0..206 ({0, 0} outside).
Thumbnail PictureThumbnail(int32_t picture);
// The sprite set of a picture's full view; -1 for 0, 1 and outside.
int32_t FullPictureSet(int32_t picture);

// A place on the pages.
struct CollectionPlace {
  int32_t page, column, row;
  int32_t Slot() const { return row * kCollectionColumns + column; }
  int32_t Picture() const { return PictureAt(page, Slot()); }
};

// The cursor's moves on its page: a step up or down (dy -1, 1) or left or
// right (dx -1, 1), wrapping within the column or row and skipping empty
// slots. A line with no other picture leaves the place as it is.
CollectionPlace MoveInPage(CollectionPlace place, int32_t dx, int32_t dy);
// The page `delta` (-1, 1) away, wrapping over the ten pages; when its slot
// under the cursor is empty the cursor goes back slot by slot to the last
// filled one.
CollectionPlace TurnPage(CollectionPlace place, int32_t delta);
// The next (delta 1) or previous (-1) collected picture's place after
// `place` in page order over pages 0 to 8, wrapping; `place` itself when
// no other picture is collected.
CollectionPlace NextCollected(const CKruSaveData& save, CollectionPlace place, int32_t delta);

}  // namespace hub
