/*
 * Maps the rows of a free-play category to songs, row counts, icons and song ids by pure lookups;
 * numbers outside a category's range get a fallback value instead of reaching a table.
 */
#include "game/hub/selection/FreeSongRows.h"

#include <algorithm>
#include <iterator>

#include "game/app/save/ContentTables.h"

namespace MyRoom {
namespace {

constexpr int32_t kSingleSong = 46;
constexpr int32_t kBuiltInRows = 46;
constexpr int32_t kRowIcons[kFreeCategoryCount] = {21, 22, 23};

}  // namespace

int32_t GetFreeSongAt(int32_t category, int32_t row) {
  // Rejected before the switch because the extra-content case tests only the upper end.
  if (row < 0) return -1;
  switch (category) {
    case kFreeCategorySingle:
      return row == 0 ? kSingleSong : -1;
    case kFreeCategoryBuiltIn:
      return SongList(row);
    case kFreeCategoryExtra:
      return row < kMaxExtraSongRows ? row : -1;
    default:
      return -1;
  }
}

int32_t GetFreeRowCount(int32_t category, int32_t catalogueCount) {
  switch (category) {
    case kFreeCategorySingle:
      return 1;
    case kFreeCategoryBuiltIn:
      return kBuiltInRows;
    case kFreeCategoryExtra:
      // A reported count of 130 gives 100 rows, the same limit GetFreeSongAt applies.
      return std::clamp(catalogueCount, 0, kMaxExtraSongRows);
    default:
      return 0;
  }
}

int32_t GetFreeRowIcon(int32_t category) {
  return category >= 0 && category < static_cast<int32_t>(std::size(kRowIcons)) ? kRowIcons[category]
                                                                                : kUnavailableRowIcon;
}

int32_t ExtraSongId(int32_t itemNumber) {
  // Item 0 becomes 47 and item 99 becomes 146, the last song id.
  return itemNumber >= 0 && itemNumber < kMaxExtraSongRows ? itemNumber + kExtraSongBase : -1;
}

}  // namespace MyRoom
