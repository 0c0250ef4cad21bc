// The texts of the 103 titles a profile card can show and the help lines
// the title list shows under the cursor, made from the hub's text table:
// title 0 has its own name and help, the others a numbered name and the
// help of their unlock condition.
#pragma once

#include <cstdint>

namespace hub {

inline constexpr int32_t kTitleTextBytes = 37;
inline constexpr int32_t kTitleHelpLines = 3;
inline constexpr int32_t kTitleHelpBytes = 61;

// Title `title`'s text; a title outside 0..102 gives title 0's.
void GetTitleText(int32_t title, char (&out)[kTitleTextBytes]);
// Title `title`'s three help lines (unused lines empty); outside 0..102,
// title 0's.
void GetTitleHelp(int32_t title, char (&out)[kTitleHelpLines][kTitleHelpBytes]);

}  // namespace hub
