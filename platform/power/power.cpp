/*
 * Keeps callback ids in a fixed table behind a mutex. Registering fills a slot, unregistering
 * empties it, and raisePowerEvent notifies whatever the table held when it was copied.
 */
#include "platform/power/power.h"

#include <mutex>

#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"

namespace platform::power {
namespace {

std::mutex gSlotMutex;
// 0 marks a free slot (kernel ids are positive).
SceUID gSlots[PSP_POWER_CALLBACK_SLOTS] = {};

}  // namespace

int raisePowerEvent(uint32_t flags) {
  // Copied so that the kernel is called with the mutex released; as large as the table, so it
  // cannot overflow.
  SceUID taken[PSP_POWER_CALLBACK_SLOTS];
  int count = 0;
  {
    std::lock_guard<std::mutex> lock(gSlotMutex);
    for (SceUID cbid : gSlots)
      if (cbid != 0) taken[count++] = cbid;
  }
  int notified = 0;
  // The word travels as the callback's int argument, bit for bit.
  for (int i = 0; i < count; ++i)
    if (sceKernelNotifyCallback(taken[i], static_cast<int>(flags)) == 0) ++notified;
  // An id the kernel refuses is not counted, but keeps its slot.
  return notified;
}

}  // namespace platform::power

namespace power = platform::power;

int scePowerRegisterCallback(int slot, SceUID cbid) {
  if (slot < -1 || slot >= PSP_POWER_CALLBACK_SLOTS) return SCE_POWER_ERROR_INVALID_SLOT;
  if (cbid <= 0) return SCE_KERNEL_ERROR_UNKNOWN_CBID;
  std::lock_guard<std::mutex> lock(power::gSlotMutex);
  if (slot == -1) {
    // Searches with `slot` itself: with 0 and 1 taken it stops at 2, which is then filled and
    // returned; a full table leaves it at 16.
    for (slot = 0; slot < PSP_POWER_CALLBACK_SLOTS && power::gSlots[slot] != 0; ++slot) {
    }
    if (slot == PSP_POWER_CALLBACK_SLOTS) return SCE_POWER_ERROR_NO_FREE_SLOT;
  } else if (power::gSlots[slot] != 0) {
    return SCE_POWER_ERROR_SLOT_TAKEN;
  }
  power::gSlots[slot] = cbid;
  return slot;
}

int scePowerUnregisterCallback(int slot) {
  if (slot < 0 || slot >= PSP_POWER_CALLBACK_SLOTS) return SCE_POWER_ERROR_INVALID_SLOT;
  std::lock_guard<std::mutex> lock(power::gSlotMutex);
  if (power::gSlots[slot] == 0) return SCE_POWER_ERROR_SLOT_EMPTY;
  power::gSlots[slot] = 0;
  return 0;
}
