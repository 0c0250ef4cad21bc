#include "game/ui/HelpLabel.h"

#include <cstdio>
#include <cstring>

#include "game/ui/GameTextCut.h"

namespace Window {

// The multiplication sign.
const char kHelpCountSeparator[] = "\x81\x7e";

void FormatHelpLabel(char (&out)[kHelpLabelBytes], const char* name, int32_t count) {
  char tail[kHelpLabelBytes] = {};
  std::snprintf(tail, sizeof tail, "%s%2d", kHelpCountSeparator, count);
  const size_t tailLength = std::strlen(tail);
  char head[kHelpLabelBytes] = {};
  std::snprintf(head, sizeof head, "%-23s", name != nullptr ? name : "");
  ui::CutGameText(head, static_cast<int32_t>(kHelpLabelBytes - 1 - tailLength));
  // The cut leaves room for the whole tail and its terminator.
  const size_t headLength = std::strlen(head);
  std::memcpy(out, head, headLength);
  std::memcpy(out + headLength, tail, tailLength + 1);
}

}  // namespace Window
