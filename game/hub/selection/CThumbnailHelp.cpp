/*
 * Switches one shared hub sprite on or off and keeps no state itself.
 */
#include "game/hub/selection/CThumbnailHelp.h"

#include "game/hub/core/CThumbnailSprites.h"
#include "game/ui/CSpriteManager.h"

namespace MyRoom {

void CThumbnailHelp::Show(bool on) {
  ui::GetSpriteManager().SetVisible(kHubSpriteGroup, kSpritePlainPanel, on ? 1 : 0);
}

}  // namespace MyRoom
