#include "game/hub/core/HubPlaceholderScene.h"

#include <algorithm>

#include "game/hub/scenes/MyRoomScene.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

namespace MyRoom {

void RunPlaceholderScene(ModeRecord& record, const char* name) {
  switch (record.phase) {
    case kModeEnter:
      // The hub left behind a white screen and perhaps the indicator.
      ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
      ui::GetLoadingIndicator().Hide();
      record.step = 0;
      record.phase = kModeRun;
      break;
    case kModeRun:
      ScreenPrintf(16, 16, "%s: not built yet", name);
      // At least a millisecond a frame, so that a stopped clock still ends it.
      record.step += std::max(static_cast<int32_t>(record.frameTime * 1000.0f), 1);
      if (record.step >= static_cast<int32_t>(kPlaceholderSeconds * 1000.0f)) record.phase = kModeLeave;
      break;
    case kModeLeave:
    default:
      record.function = &MyRoomScene;
      record.active = 1;
      record.phase = kModeEnter;
      record.step = 0;
      break;
  }
}

}  // namespace MyRoom
