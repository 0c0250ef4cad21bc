/*
 * Zeroes a whole record, padding included, then writes the few starting values that are not zero.
 */
#include "game/app/save/SaveRecords.h"

#include <cstring>

void SaveEntry::Reset() {
  std::memset(this, 0, sizeof *this);
  contentId = -1;
  catalogueIndex = -1;
}

void SaveRoomSlot::Reset() {
  std::memset(this, 0, sizeof *this);
  first = 1;
  second = -1;
}
