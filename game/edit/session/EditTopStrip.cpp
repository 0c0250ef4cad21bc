#include "game/edit/session/EditTopStrip.h"

#include <algorithm>
#include <cstring>

#include "game/ui/CUiHelpLine.h"

namespace edit {
namespace {

constexpr int32_t kBytePixels = 6;
// A label followed by another shows under its tab and the next one's left
// end, so its tab is this much narrower than its text.
constexpr int32_t kFollowedNarrowing = 20;
constexpr float kFirstLeftX = -4.0f;
constexpr int32_t kLeftEndWidth = 20;
// The right end piece's width: the next label's left end starts there.
constexpr int32_t kRightEndWidth = 14;
constexpr int32_t kTextOffset = 24 + 2;
// A label followed by another starts on its left end.
constexpr int32_t kFollowedTextShift = 16;
// One glyph cell between the last tab and the help text.
constexpr int32_t kHelpGap = 6;

}  // namespace

TitlePathLayout LayOutTitlePath(const char* const (&labels)[kTitleLabels], int32_t bytes) {
  TitlePathLayout path;
  bool present[kTitleLabels] = {};
  for (int32_t k = 0; k < kTitleLabels; ++k) {
    const int32_t length = labels[k] != nullptr ? static_cast<int32_t>(strnlen(labels[k], bytes)) : 0;
    path.width[k] = length * kBytePixels;
    present[k] = length > 0;
    if (present[k]) ++path.count;
  }
  path.last = path.count - 1;
  for (int32_t k = 0; k < kTitleLabels; ++k) {
    if (k != path.last) path.width[k] = std::max(0, path.width[k] - kFollowedNarrowing);
  }

  path.leftX[0] = kFirstLeftX;
  float runningX = 0.0f;
  for (int32_t k = 0; k < kTitleLabels; ++k) {
    if (!present[k]) continue;
    // Label 0's left end keeps its own place; the others follow the
    // previous label.
    const float start = k == 0 ? kFirstLeftX : runningX;
    path.leftX[k] = start;
    path.rightX[k] = start + kLeftEndWidth + static_cast<float>(path.width[k]);
    path.textX[k] = static_cast<int32_t>(start) + kTextOffset - (k == path.last ? 0 : kFollowedTextShift);
    runningX = path.rightX[k] + kRightEndWidth;
    path.right = static_cast<int32_t>(runningX);
  }
  return path;
}

HelpTextSpan HelpTextSpanAfter(int32_t pathRight, bool counterShown) {
  const int32_t x = std::max(ui::CUiHelpLine::kDefaultTextX, pathRight > 0 ? pathRight + kHelpGap : 0);
  return {x, counterShown ? kCounterPlateLeft - kHelpGap : kStripRight};
}

}  // namespace edit
