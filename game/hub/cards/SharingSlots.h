// The ten slots of the sharing scene: slot n (1..10) is the ad-hoc group
// "Edit%02d" of an edit exchange or "Prof%02d" of a card exchange. Whether a
// slot is free for a sender or has one is read from the control library's
// last scan list.
#pragma once

#include <cstdint>

#include "game/app/system/AdhocLibrary.h"

namespace hub {

inline constexpr int32_t kSharingSlots = 10;
// The channel every console of an automatic setting meets on.
inline constexpr int32_t kSharingMeetingChannel = 11;

// The group name of `slot` (8 bytes, zero-padded) in edit (card 0) or card
// (card 1) mode.
void SharingGroupName(char (&name)[8], int32_t slot, int32_t card);

// A scan list: the control library's scan buffer of linked entries, read by
// index (at most as many as the buffer holds) until an entry without a next.
struct SharingScanList {
  const uint8_t* bytes = nullptr;
  int32_t size = 0;
};
SharingScanList CurrentScanList();

// 1 when no scanned group has the slot's name; -1 when one has, unless the
// console's ad-hoc channel setting (`channelSetting`, 0 automatic) is 0 and
// that group is on another channel than the meeting channel; -1 also for a
// slot below 1 or no list.
int32_t SlotIsFreeForSending(int32_t slot, int32_t card, const SharingScanList& list, int32_t channelSetting);
// 1 when a scanned group has the slot's name, else 0.
int32_t SlotHasSender(int32_t slot, int32_t card, const SharingScanList& list);
bool AnySlotFreeForSending(int32_t card, const SharingScanList& list, int32_t channelSetting);
bool AnySlotHasSender(int32_t card, const SharingScanList& list);

// The console's ad-hoc channel setting (system parameter 2): 0 automatic.
int32_t SharingChannelSetting();

}  // namespace hub
