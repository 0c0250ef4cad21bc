/*
 * Offers the help items with their owned counts and keeps the game data's play condition in step
 * with the marked row. OpenWithCounts formats the labels into a shared buffer and then opens the
 * window, whose column reads them back through GetLine. Update leaves the input to the base and
 * toggles the choice on a decide.
 */
#include "game/ui/CWindowHelp.h"

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/ui/CUiContext.h"
#include "game/ui/HelpItemNames.h"
#include "game/ui/HelpLabel.h"
#include "game/ui/UiWindowListMenu.h"

namespace Window {
namespace {

const char kHelpTitle[] = "HELP    ";
constexpr int32_t kOpenX = 7;
constexpr int32_t kOpenY = 82;
constexpr float kOpenColumns = 14.0f;
constexpr float kOpenRows = 6.0f;

// The lines of the window prepared last; they outlive the window, as the
// column's text callback has no window to ask.
char gLines[CWindowHelp::kLineCount][CWindowHelp::kLineBytes] = {};

}  // namespace

bool IsHelpItemUnlocked(const CKruSaveData& save, int32_t item) {
  return save.TestUnlockB(UnlockKind::kSixKind, item) != 0;
}

int32_t GetHelpItemCount(const CKruSaveData& save, int32_t item) {
  return save.GetOwnedCount(UnlockKind::kSixKind, item);
}

CWindowHelp::CWindowHelp() : CWindowBase(kWindowId, 1) {}

const char* CWindowHelp::GetLine(int32_t n) { return n >= 0 && n < kLineCount ? gLines[n] : ""; }

uint8_t CWindowHelp::OpenWithCounts(int32_t style) {
  const CKruSaveData& save = GetGameData().GetSaveData();
  // The labels must be ready before Open fills the column. They are a snapshot: a later change of
  // a count shows only after the next call.
  for (int32_t n = 0; n < kLineCount; ++n) {
    FormatHelpLabel(gLines[n], GetHelpItemName(n), GetHelpItemCount(save, n));
  }
  return Open(kOpenX, kOpenY, 1, style, kOpenColumns, kOpenRows);
}

int32_t CWindowHelp::Update() {
  const int32_t result = CWindowBase::Update();
  if (result != ui::kWindowDecide) return result;
  ui::CUiListMenu* list = ui::CUiContext::GetFocusedWindowList(0);
  if (list == nullptr) return result;
  CGameData& game = GetGameData();
  const int32_t row = list->GetSelected();
  const int32_t chosen = game.GetPlayCondition();
  // With 2 chosen, a decide on row 4 moves the mark and stores 4; a second decide on row 4 removes
  // the mark and stores -1, no choice.
  MarkItem(list, row, row != chosen ? 1 : 0);
  game.SetPlayCondition(row == chosen ? -1 : row);
  return result;
}

const char* CWindowHelp::GetColumnTitle(int32_t /*column*/) { return kHelpTitle; }

void CWindowHelp::GetColumnInfo(int32_t /*column*/, tagColumnInfo& info) {
  info = tagColumnInfo{};
  info.text = &CWindowHelp::GetLine;
  info.available = &IsHelpItemUnlocked;
  info.itemCount = kLineCount;
  info.valueBase = 0;
  // Without a choice this is -1, which marks no row because the column has no leading entry.
  info.current = GetGameData().GetPlayCondition();
}

void CWindowHelp::OnItemAvailable(ui::CUiListMenu* list, int32_t /*column*/, int32_t row, int32_t source) {
  if (list != nullptr && GetHelpItemCount(GetGameData().GetSaveData(), source) <= 0) list->SetDecideAllowed(row, 0);
}

}  // namespace Window
