// The rows of the three free-play song categories: which song each row
// stands for, how many rows a category has and the row icon of an
// available row. Category 0 is the single song 46, category 1 the 46
// built-in songs in their fixed order, category 2 the extra-content songs
// found in the catalogue, one row per found item.
#pragma once

#include <cstdint>

namespace MyRoom {

inline constexpr int32_t kFreeCategoryCount = 3;
inline constexpr int32_t kFreeCategorySingle = 0;
inline constexpr int32_t kFreeCategoryBuiltIn = 1;
inline constexpr int32_t kFreeCategoryExtra = 2;
// The catalogue category whose items are the extra-content songs.
inline constexpr int32_t kExtraSongCatalogue = 1;
// Extra-content songs: id = item number + 47; the save record keeps
// results up to id 146, so item numbers run 0 to 99, and the list shows
// at most 100 rows whatever the catalogue reports.
inline constexpr int32_t kExtraSongBase = 47;
inline constexpr int32_t kMaxExtraSongRows = 100;
inline constexpr int32_t kLastSongId = kExtraSongBase + kMaxExtraSongRows - 1;
// The value every extra-content row carries.
inline constexpr int32_t kExtraRowValue = kExtraSongBase;
inline constexpr int32_t kUnavailableRowIcon = 19;

// The song of row i: 46 in category 0, entry i of the fixed order in
// category 1 (-1 outside it), i itself (the catalogue index) in category 2;
// -1 for a negative row or another category.
int32_t GetFreeSongAt(int32_t category, int32_t row);
// Rows of a category: 1, 46, or the catalogue's found count kept within
// 0 to 100; 0 for another category.
int32_t GetFreeRowCount(int32_t category, int32_t catalogueCount);
// 21, 22, 23 for categories 0 to 2; the unavailable icon otherwise.
int32_t GetFreeRowIcon(int32_t category);
// The song id of an extra-content item number; -1 when it lies outside
// 0 to 99, so that no song record past the last one is ever addressed.
int32_t ExtraSongId(int32_t itemNumber);

}  // namespace MyRoom
