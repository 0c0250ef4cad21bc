// The descriptions of the six help items, as the help state prints them
// beside its list: up to four lines an item, centred on y 116.
#pragma once

#include <cstdint>

namespace MyRoom {

// One description line: its text (null: none) and place.
struct HelpLine {
  const char* text = nullptr;
  int32_t x = 0;
  int32_t y = 0;
};
inline constexpr int32_t kHelpLines = 4;
inline constexpr int32_t kHelpLineX = 306;
inline constexpr int32_t kHelpLineCentreY = 116;

// Line n (0 to 3) of item `item`'s description (game text); null when the
// item has no such line.
const char* GetHelpDescription(int32_t item, int32_t n);
// The description lines of item `item` (all empty for another item) at
// x 306, line j at y 116 + j h - n (h / 2) for n lines of height h.
void LayoutHelpLines(HelpLine (&lines)[kHelpLines], int32_t item, int32_t h);

}  // namespace MyRoom
