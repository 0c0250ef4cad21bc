#include "game/ui/HelpLabel.h"

#include <cstdio>
#include <cstring>

#include "game/ui/GameTextCut.h"

namespace Window {

// The multiplication sign.
const char kHelpCountSeparator[] = "\x81\x7e";

void FormatHelpLabel(char (&out)[kHelpLabelBytes], const char* name, int32_t count) {
  char tail[kHelpLabelBytes] = {};
  const int32_t tailLength = std::snprintf(tail, sizeof tail, "%s%2d", kHelpCountSeparator, count);
  char head[kHelpLabelBytes] = {};
  std::snprintf(head, sizeof head, "%-23s", name != nullptr ? name : "");
  ui::CutGameText(head, kHelpLabelBytes - 1 - tailLength);
  std::snprintf(out, sizeof out, "%s%s", head, tail);
}

}  // namespace Window
