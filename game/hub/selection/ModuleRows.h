// The rows of the module windows: which module each row of a category's
// window stands for and in which order, how many rows a window has and the
// icon of an available row; and the category window's ten rows (nine singers
// and the extra-content modules), when each is available and new.
#pragma once

#include <cstdint>

class CKruSaveData;

namespace MyRoom {

inline constexpr int32_t kModuleCategoryCount = 10;
// Categories 0 to 8 are the singers' windows, 9 the extra-content modules.
inline constexpr int32_t kExtraModuleCategory = 9;
// The catalogue category whose items are the extra-content modules.
inline constexpr int32_t kExtraModuleCatalogue = 2;
// Extra-content modules: id = item number + 106, up to id 361, so item
// numbers run 0 to 255 and the window lists at most 256 rows.
inline constexpr int32_t kExtraModuleBase = 106;
inline constexpr int32_t kMaxExtraModuleRows = 256;
// The value every extra-content row carries.
inline constexpr int32_t kExtraModuleRowValue = kExtraModuleBase;
inline constexpr int32_t kModuleUnavailableIcon = 19;

// The module of row `row` of category `category`'s window: entry `row` of the
// singer's fixed order in categories 0 to 8, `row` itself (the catalogue
// index) in category 9; -1 for a row outside the window or another category.
int32_t GetModuleAt(int32_t category, int32_t row);
// Rows of a category's window: the singer's module count in 0 to 8, the
// catalogue's item count kept within 0 to 256 in 9; 0 for another category.
int32_t GetModuleRowCount(int32_t category, int32_t catalogueCount);
// The icon of an available row of category `category`'s window, also the
// icon of that category's row in the category window; the unavailable icon
// for another category.
int32_t GetModuleRowIcon(int32_t category);
// The module id of an extra-content item number; -1 outside 0 to 255, so
// that no id past the save record's module range is ever stored.
int32_t ExtraModuleId(int32_t itemNumber);

// The category window: categories 0 to 8 need their singer's unlock bit,
// the extra-content category is always there; a category is new while one
// of its singer's modules is (never the extra-content one).
bool IsModuleCategoryAvailable(const CKruSaveData& save, int32_t category);
bool IsModuleCategoryNew(const CKruSaveData& save, int32_t category);

}  // namespace MyRoom
