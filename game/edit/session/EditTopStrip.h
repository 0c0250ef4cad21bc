// Where the edit screens' top strip puts its parts: the title path's tabs
// at the left (up to three labels), the help line's text after them and the
// footer counter's plate at the right. No part stands over another.
#pragma once

#include <cstdint>

namespace edit {

constexpr int32_t kTitleLabels = 3;

// The title path's tabs for its labels (null or empty: no label).
struct TitlePathLayout {
  // Labels of width above 0; the last of them is marked.
  int32_t count = 0;
  int32_t last = -1;
  // Tab widths: a label followed by another is 20 narrower than its text.
  int32_t width[kTitleLabels] = {};
  // Left end and right end pieces of each shown label's tab.
  float leftX[kTitleLabels] = {};
  float rightX[kTitleLabels] = {};
  // Where each label's text is printed.
  int32_t textX[kTitleLabels] = {};
  // The x right of the last tab; 0 without labels.
  int32_t right = 0;
};

// `bytes` caps each label's length.
TitlePathLayout LayOutTitlePath(const char* const (&labels)[kTitleLabels], int32_t bytes);

// The help line's text span on the strip: from x (90, or past the path's
// last tab when the path reaches further) to the right edge (the counter's
// plate while it shows, else the screen's edge).
struct HelpTextSpan {
  int32_t x;
  int32_t right;
};
HelpTextSpan HelpTextSpanAfter(int32_t pathRight, bool counterShown);

// The strip's fixed places: the counter's plate is 136 wide against the
// screen's right edge.
constexpr int32_t kStripRight = 480;
constexpr int32_t kCounterPlateLeft = kStripRight - 136;

}  // namespace edit
