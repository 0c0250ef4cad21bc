#include "game/hub/selection/HelpDescription.h"

#include "game/ui/HelpItemNames.h"

namespace MyRoom {
namespace {

// Items 0, 4 and 5 have three lines, 1 to 3 two.
const char* const kDescriptions[kHelpItemCount][kHelpLines] = {
    {"Misses and SAFE", "count as FINE.", "The rank is at most CHEAP.", nullptr},
    {"Three FINE, SAFE or SAD", "presses count as COOL.", nullptr, nullptr},
    {"Five FINE, SAFE or SAD", "presses count as COOL.", nullptr, nullptr},
    {"Ten FINE, SAFE or SAD", "presses count as COOL.", nullptr, nullptr},
    {"An empty gauge", "fills up again", "to half, once.", nullptr},
    {"An empty gauge", "fills up again", "to the top, once.", nullptr},
};

}  // namespace

const char* GetHelpDescription(int32_t item, int32_t n) {
  if (item < 0 || item >= kHelpItemCount || n < 0 || n >= kHelpLines) return nullptr;
  return kDescriptions[item][n];
}

void LayoutHelpLines(HelpLine (&lines)[kHelpLines], int32_t item, int32_t h) {
  int32_t count = 0;
  for (int32_t j = 0; j < kHelpLines; ++j) {
    lines[j] = HelpLine{GetHelpDescription(item, j), 0, 0};
    if (lines[j].text != nullptr) ++count;
  }
  for (int32_t j = 0; j < kHelpLines; ++j) {
    if (lines[j].text == nullptr) continue;
    lines[j].x = kHelpLineX;
    lines[j].y = kHelpLineCentreY + j * h - count * (h / 2);
  }
}

}  // namespace MyRoom
