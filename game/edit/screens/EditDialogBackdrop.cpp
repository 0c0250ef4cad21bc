#include "game/edit/screens/EditDialogBackdrop.h"

#include "game/app/ClearColor.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"

void SetDialogBackdrop(bool dialogUp) {
  ui::GetSpriteManager().SetVisible(CKruEditSession::kSpriteGroup, 0, dialogUp ? 0 : 1);
  SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}
