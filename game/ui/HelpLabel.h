// The label of a help-item row: the item's name padded to 23 bytes, the
// sign between name and count, and the owned count in two places, within
// the row's 32 bytes whatever the name or count.
#pragma once

#include <cstdint>

namespace Window {

inline constexpr int32_t kHelpLabelBytes = 32;

// The sign between an item's name and its count (game text).
extern const char kHelpCountSeparator[];

// Writes the label into `out`. A name too long for the sign and the count
// to follow it is cut at a character boundary, so the count always shows.
void FormatHelpLabel(char (&out)[kHelpLabelBytes], const char* name, int32_t count);

}  // namespace Window
