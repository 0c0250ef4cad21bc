#include "game/hub/core/CMyRoom.h"

namespace MyRoom {

bool CMyRoom::Setup(ModeRecord& record) {
  mode = &record;
  return true;
}

}  // namespace MyRoom
