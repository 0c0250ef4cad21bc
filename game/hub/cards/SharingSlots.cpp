/*
 * Turns a slot number into a group name, searches a scan list for it and reads the outcome as
 * free, taken or having a sender. Sending and receiving questions share the one search, and the
 * loops over all slots stop at the first that qualifies. Nothing is kept between calls.
 */
#include "game/hub/cards/SharingSlots.h"

#include <cstdio>
#include <cstring>

#include "platform/net/adhocctl.h"
#include "platform/utility/system_param.h"

namespace hub {
namespace {

// Names are compared on the formatted name's length.
constexpr size_t kComparedBytes = 6;
constexpr int32_t kMaxEntries = kAdhocScanBufferSize / static_cast<int32_t>(sizeof(SceNetAdhocctlScanInfo));

// The entry of the slot's group, or false.
bool FindGroup(int32_t slot, int32_t card, const SharingScanList& list, SceNetAdhocctlScanInfo& found) {
  if (list.bytes == nullptr || slot < 1) return false;
  char name[8];
  SharingGroupName(name, slot, card);
  const int32_t count = list.size / static_cast<int32_t>(sizeof(SceNetAdhocctlScanInfo));
  // The size tells how many entries fit, not how many are filled; the null next below ends the
  // list, after that last entry has been compared too.
  for (int32_t i = 0; i < count && i < kMaxEntries; ++i) {
    SceNetAdhocctlScanInfo entry;
    std::memcpy(&entry, list.bytes + i * static_cast<int32_t>(sizeof entry), sizeof entry);
    if (std::memcmp(entry.name, name, kComparedBytes) == 0) {
      found = entry;
      return true;
    }
    if (entry.next == nullptr) break;
  }
  return false;
}

}  // namespace

void SharingGroupName(char (&name)[8], int32_t slot, int32_t card) {
  char text[16];
  std::snprintf(text, sizeof text, card ? "Prof%02d" : "Edit%02d", slot);
  std::memset(name, 0, sizeof name);
  // Slot 3 in edit mode gives "Edit03": six characters without a terminator, then two zero bytes.
  std::memcpy(name, text, kComparedBytes);
}

SharingScanList CurrentScanList() { return {AdhocGetScanInfo(), kAdhocScanBufferSize}; }

int32_t SlotIsFreeForSending(int32_t slot, int32_t card, const SharingScanList& list, int32_t channelSetting) {
  // Has to come first: FindGroup also answers false for these inputs, which the next test would
  // report as free.
  if (list.bytes == nullptr || slot < 1) return -1;
  SceNetAdhocctlScanInfo entry{};
  if (!FindGroup(slot, card, list, entry)) return 1;
  if (channelSetting != 0) return -1;
  // With setting 0, a group found on channel 11 gives -1 and one on channel 6 gives 1.
  return entry.channel == kSharingMeetingChannel ? -1 : 1;
}

int32_t SlotHasSender(int32_t slot, int32_t card, const SharingScanList& list) {
  SceNetAdhocctlScanInfo entry{};
  return FindGroup(slot, card, list, entry) ? 1 : 0;
}

bool AnySlotFreeForSending(int32_t card, const SharingScanList& list, int32_t channelSetting) {
  for (int32_t slot = 1; slot <= kSharingSlots; ++slot) {
    // Compared with 1 because the refusal, -1, would also count as true.
    if (SlotIsFreeForSending(slot, card, list, channelSetting) == 1) return true;
  }
  return false;
}

bool AnySlotHasSender(int32_t card, const SharingScanList& list) {
  for (int32_t slot = 1; slot <= kSharingSlots; ++slot) {
    if (SlotHasSender(slot, card, list) == 1) return true;
  }
  return false;
}

int32_t SharingChannelSetting() {
  int value = 0;
  // The setting always exists; were it unreadable, automatic is the default.
  if (sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL, &value) != 0) return 0;
  return value;
}

}  // namespace hub
