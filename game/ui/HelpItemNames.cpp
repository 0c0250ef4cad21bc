#include "game/ui/HelpItemNames.h"

#include "game/app/BuiltInSongRows.h"

namespace {

// An item's information starts with its name.
constexpr int32_t kLinesPerItem = 3;
static_assert(kHelpItemCount * kLinesPerItem == stage::kConditionInfoLineCount, "three lines an item");

}  // namespace

const char* GetHelpItemName(int32_t n) {
  if (n < 0 || n >= kHelpItemCount) return "";
  const char* name = stage::kConditionInfoLines[n * kLinesPerItem];
  return name != nullptr ? name : "";
}
