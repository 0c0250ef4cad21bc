// The catalogue's per-item pictures and description lines, and the
// program-wide snapshot of which items were owned and offered when the
// catalogue last started. The catalogue shows them for the item under its
// cursor; the room's information panel (layout editor, presents) shows the
// same for a room item. They sit on this floor because both read them.
// Main thread only.
#pragma once

#include <cstdint>

namespace app {

inline constexpr int32_t kCatalogueCategories = 15;
inline constexpr int32_t kCatalogueSlots = 64;
inline constexpr int32_t kCatalogueLineCount = 3;
// Extra picture kinds of other callers, past the categories.
inline constexpr int32_t kPictureCategoryLast = 18;

// Candidates per category (the catalogue's table).
int32_t GetCatalogueCandidateCount(int32_t category);

// Refilled on each catalogue entry: the owned and offered flags of every
// candidate as they were then.
struct CatalogueSnapshot {
  uint8_t owned[kCatalogueCategories][kCatalogueSlots];
  uint8_t offered[kCatalogueCategories][kCatalogueSlots];
};
static_assert(sizeof(CatalogueSnapshot) == 2 * 15 * 64, "two flags a slot");
CatalogueSnapshot& GetCatalogueSnapshot();

struct CataloguePicture {
  uint8_t slot;  // the picture sets' slot 0 to 6
  uint8_t frame;
};
// The picture of (category, item): categories 0 to 14 from the table when
// the snapshot offered the item, else the "not offered" picture (slot 2,
// frame 7); categories 15 to 17 slot 2 frame 9, 18 slot 2 frame 8. Any
// other pair, or an item past its category's candidates, gives the "not
// offered" picture.
CataloguePicture GetCataloguePicture(int32_t category, int32_t item);

// The three description lines of (category, item) as game text; a line the
// table leaves empty, and every line of a pair outside it, is "".
void GetCatalogueItemLines(int32_t category, int32_t item, const char* (&lines)[kCatalogueLineCount]);

}  // namespace app
