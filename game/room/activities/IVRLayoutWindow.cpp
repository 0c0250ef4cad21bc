/*
 * Opens a layout window and runs the derived class's Setup only if opening succeeded, since Setup
 * works on the created window.
 */
#include "game/room/activities/IVRLayoutWindow.h"

#include "game/room/core/RoomTexts.h"

namespace LumisongRoom {

uint8_t IVRLayoutWindow::OpenExt(int32_t x, int32_t y, uint8_t markEnabled, int32_t style, float width, float height) {
  if (Open(x, y, markEnabled, style, width, height) == 0) return 0;
  Setup();
  return 1;
}

const char* GetLayoutPlaceholder() { return GetRoomText(kTextLayoutPlaceholder); }

}  // namespace LumisongRoom
