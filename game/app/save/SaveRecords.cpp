#include "game/app/save/SaveRecords.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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

void SaveMusicVideoList::Reset() {
  std::memset(this, 0, sizeof *this);
  std::fill(std::begin(ids), std::end(ids), -1);
}

void SaveMp3List::Reset() {
  std::memset(this, 0, sizeof *this);
  std::fill(std::begin(ids), std::end(ids), -1);
}
