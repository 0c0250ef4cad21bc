// Room themes by id: 0-8 each singer's own (the id is the singer's index),
// 9-15 the shared built-in themes, 16 on extra content (16 + the entry id
// of the extra-content list).
#pragma once

#include <cstdint>

namespace LumisongRoom {

inline constexpr int32_t kOwnThemeLast = 8;
inline constexpr int32_t kBuiltInThemeCount = 16;
inline constexpr int32_t kFirstExtraTheme = 16;
// The theme window's rows: the singer's own theme, then themes 9 to 15.
inline constexpr int32_t kThemeWindowRows = 8;
// Row r of the theme window offers the value r + this.
inline constexpr int32_t kThemeRowValueBase = 8;

// The theme id of a stored or offered value: `singer` for 0 to 8, else
// the value itself.
constexpr int32_t ThemeOfRow(int32_t value, int32_t singer) {
  return value >= 0 && value <= kOwnThemeLast ? singer : value;
}

}  // namespace LumisongRoom
