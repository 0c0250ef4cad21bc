#include "game/ui/CUiScrollList.h"

namespace ui {

CUiScrollList& GetScrollList() {
  static CUiScrollList list;
  return list;
}

}  // namespace ui
