// The help operations every edit screen uses: the title path's labels and
// the help panel with its line.
#include <algorithm>
#include <cstring>

#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiHelpLine.h"

namespace {

constexpr int32_t kHelpPanelSprite = 14;

// At most the label's bytes; the rest of the label zero.
void CopyLabel(char (&label)[CKruEditSession::kHelpLineBytes], const char* text) {
  std::memset(label, 0, sizeof label);
  if (text != nullptr) std::memcpy(label, text, strnlen(text, sizeof label));
}

}  // namespace

void CKruEditSession::SetHelpText(const char* label1, const char* label2, const char* label3) {
  CopyLabel(helpLines[0], label1);
  CopyLabel(helpLines[1], label2);
  CopyLabel(helpLines[2], label3);
}

void CKruEditSession::ShowHelpPanel(const char* text) {
  ui::GetHelpLine().SetText(text);
  ui::GetSpriteManager().SetVisible(kSpriteGroup, kHelpPanelSprite, 1);
}

void CKruEditSession::HideHelpPanel() {
  ui::GetHelpLine().Clear();
  ui::GetSpriteManager().SetVisible(kSpriteGroup, kHelpPanelSprite, 0);
}
