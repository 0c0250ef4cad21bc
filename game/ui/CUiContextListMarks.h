// The mark icons of list rows: the lowest set mark bit of an item picks its
// mark; each mark has one sprite handle per visible row on layer 7 (from
// its handle base) and one frame of the UI sprite set.
#pragma once

#include <cstdint>
#include <iterator>

namespace ui {

struct UiListMark {
  uint32_t bit;
  int32_t handleBase;
  int32_t frame;
};

// In the order the bits are tested.
inline constexpr UiListMark kListMarks[] = {{1, 155, 25},  {2, 182, 24},  {4, 173, 27}, {8, 164, 26},
                                            {16, 191, 28}, {32, 200, 29}, {64, 209, 30}};
static_assert(std::size(kListMarks) == 7, "mark bits 1 to 64");

// Handles of the item marks of one window slot (before the slot offset):
// nine rows for each mark base.
inline constexpr int32_t kFirstMarkHandle = 155;
inline constexpr int32_t kLastMarkHandle = 280;
inline constexpr int32_t kMarkRows = 9;

// CUiListMenu::GetItemMark's answers.
inline constexpr int32_t kNoMark = 0;
inline constexpr int32_t kBitMark = 1;
inline constexpr int32_t kPlainMark = 2;

}  // namespace ui
