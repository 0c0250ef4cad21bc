// The play condition's information: a dark panel and three lines of text.
#include "game/app/BuiltInSongRows.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

constexpr int32_t kConditionKinds = 6;
constexpr int32_t kLinesPerKind = 3;
static_assert(kConditionKinds * kLinesPerKind == stage::kConditionInfoLineCount, "three lines a kind");
constexpr int32_t kInfoRect = 1;
constexpr int32_t kTextX = 265;
constexpr int32_t kTextY[kLinesPerKind] = {90, 110, 130};
// The panel behind the lines: from a little left of and above the first
// line to the right edge of the screen, below the last line.
constexpr float kRectX = 257.0f;
constexpr float kRectY = 84.0f;
constexpr float kRectWidth = 223.0f;
constexpr float kRectHeight = 66.0f;
constexpr float kRectDepth = 1.0f;
constexpr int32_t kRectAlpha = 128;

}  // namespace

void CPlayScene::ShowConditionInfo(int32_t kind) {
  if (kind < 0 || kind >= kConditionKinds) return;
  ui::CUiContext::FillRect(kInfoRect, 0, 0, 0, kRectAlpha, kRectX, kRectY, kRectWidth, kRectHeight, kRectDepth);
  ui::CUiContext::ShowRect(kInfoRect, 1);
  for (int32_t line = 0; line < kLinesPerKind; ++line) {
    ScreenPrintf(kTextX, kTextY[line], "%s", stage::kConditionInfoLines[kind * kLinesPerKind + line]);
  }
}

}  // namespace play
