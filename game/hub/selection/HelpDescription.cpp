/*
 * Looks up the help items' text lines in a fixed table and places them as a block around a centre
 * height.
 */
#include "game/hub/selection/HelpDescription.h"

#include "game/hub/core/HubTexts.h"
#include "game/ui/HelpItemNames.h"

namespace MyRoom {
namespace {

using namespace hub;

// Items 0, 4 and 5 have three lines, 1 to 3 two.
constexpr int16_t kDescriptions[kHelpItemCount][kHelpLines] = {
    {kTextHelpSafe0, kTextHelpSafe1, kTextHelpSafe2, kHubNoText},
    {kTextHelpThree, kTextHelpCool, kHubNoText, kHubNoText},
    {kTextHelpFive, kTextHelpCool, kHubNoText, kHubNoText},
    {kTextHelpTen, kTextHelpCool, kHubNoText, kHubNoText},
    {kTextHelpGauge0, kTextHelpGauge1, kTextHelpHalf, kHubNoText},
    {kTextHelpGauge0, kTextHelpGauge1, kTextHelpTop, kHubNoText},
};

}  // namespace

const char* GetHelpDescription(int32_t item, int32_t n) {
  // Both indices are checked before the table is read, so an unknown item yields null for each
  // line.
  if (item < 0 || item >= kHelpItemCount || n < 0 || n >= kHelpLines) return nullptr;
  return kDescriptions[item][n] == kHubNoText ? nullptr : GetHubText(kDescriptions[item][n]);
}

void LayoutHelpLines(HelpLine (&lines)[kHelpLines], int32_t item, int32_t h) {
  int32_t count = 0;
  for (int32_t j = 0; j < kHelpLines; ++j) {
    lines[j] = HelpLine{GetHelpDescription(item, j), 0, 0};
    // The full count is needed before any line is placed, hence the two passes.
    if (lines[j].text != nullptr) ++count;
  }
  for (int32_t j = 0; j < kHelpLines; ++j) {
    if (lines[j].text == nullptr) continue;
    lines[j].x = kHelpLineX;
    // Three lines of height 20 start at 116 - 30 = 86, then 106 and 126. The offset uses j, so the
    // empty entries must stay at the end of a table row.
    lines[j].y = kHelpLineCentreY + j * h - count * (h / 2);
  }
}

}  // namespace MyRoom
