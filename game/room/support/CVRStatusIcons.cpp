/*
 * Keeps a small tray of sprites sorted by priority and packed at the front of entries_, with
 * count_ entries in use. Add and Remove shift the entries and then call Layout, so that screen
 * positions follow the order.
 */
#include "game/room/support/CVRStatusIcons.h"

#include "game/ui/CSpriteManager.h"

namespace LumisongRoom {

void CVRStatusIcons::Reset() {
  for (Entry& entry : entries_) entry = {-1, 0};
  shown_ = 0;
  group_ = kRoomSpriteGroup;
  count_ = 0;
}

bool CVRStatusIcons::Holds(int32_t spriteId) const {
  for (const Entry& entry : entries_) {
    if (entry.spriteId == spriteId) return true;
  }
  return false;
}

void CVRStatusIcons::Add(int32_t priority, int32_t spriteId) {
  if (spriteId < 0 || Holds(spriteId)) return;
  const Entry icon = {static_cast<int16_t>(spriteId), static_cast<int16_t>(priority)};
  int32_t place = 0;
  while (place < kCapacity && (entries_[place].spriteId == -1 || entries_[place].priority <= priority)) ++place;
  if (count_ >= kCapacity) return;
  // The search steps over empty entries too, so an icon that belongs last ends with place at 4 and
  // goes in at count_. With priorities 1 and 3 held, 2 stops at place 1 and pushes 3 back, while 5
  // is put in entry 2.
  if (place == kCapacity || (place > 0 && entries_[place - 1].spriteId == -1)) {
    entries_[count_] = icon;
  } else {
    for (int32_t i = count_; i > place; --i) entries_[i] = entries_[i - 1];
    entries_[place] = icon;
  }
  ui::GetSpriteManager().SetVisible(group_, spriteId, shown_);
  ++count_;
  Layout();
}

void CVRStatusIcons::Remove(int32_t spriteId) {
  for (int32_t i = 0; i < count_; ++i) {
    if (entries_[i].spriteId != spriteId) continue;
    ui::GetSpriteManager().SetVisible(group_, spriteId, 0);
    for (int32_t j = i; j + 1 < count_; ++j) entries_[j] = entries_[j + 1];
    --count_;
    // The shift leaves a copy of the last icon behind; uncleared, Holds would still find it.
    entries_[count_] = {-1, 0};
    Layout();
    return;
  }
}

void CVRStatusIcons::ShowAll(uint8_t flag) {
  shown_ = flag;
  for (const Entry& entry : entries_) {
    if (entry.spriteId != -1) ui::GetSpriteManager().SetVisible(group_, entry.spriteId, flag);
  }
}

void CVRStatusIcons::Layout() const {
  for (int32_t i = 0; i < kCapacity && entries_[i].spriteId != -1; ++i)
    ui::GetSpriteManager().SetPosition(group_, entries_[i].spriteId, kRightX - kSpacing * static_cast<float>(i), kY);
}

}  // namespace LumisongRoom
