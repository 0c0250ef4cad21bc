/*
 * Turns a single sprite of the hub's group on or off, touching no picture.
 */
#include "game/hub/core/CMyRoomMenuThumbnail.h"

#include "game/hub/core/CThumbnailSprites.h"
#include "game/ui/CSpriteManager.h"

namespace MyRoom {

void CThumbnailMenu::Show(bool on) {
  ui::GetSpriteManager().SetVisible(kHubSpriteGroup, kSpritePlainPanel, on ? 1 : 0);
}

}  // namespace MyRoom
