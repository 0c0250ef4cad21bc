/*
 * Sets an item record's layout fields to an empty slot; IsEmpty tests for the item id of -1.
 */
#include "game/room/layout/tagDerivedItemInfo.h"

namespace LumisongRoom {

void tagDerivedItemInfo::ResetLayout() {
  rows = 0;
  columns = 0;
  SetCell(0, 0);
  kindWord = 0;
  itemId = -1;
  placement = -1;
  visible = 0;
  fireVariant = 0;
}

}  // namespace LumisongRoom
