// Power notifications of the console: kernel callbacks registered in one of
// 16 power-callback slots are notified with the power flag word whenever the
// console is about to sleep or has woken. As every kernel callback, each runs
// later on the thread that created it, in that thread's callback checks.
//
// On this host nothing sleeps by itself: raisePowerEvent stands for the
// system (a test, or a host key later) and notifies every registered
// callback with a flag word.
#pragma once

#include "platform/psptypes.h"

// Bits of the flag word a power callback receives as its argument.
constexpr uint32_t PSP_POWER_CB_SUSPENDING = 0x00010000;
constexpr uint32_t PSP_POWER_CB_RESUME_COMPLETE = 0x00040000;
constexpr uint32_t PSP_POWER_CB_STANDBY = 0x00080000;

constexpr int PSP_POWER_CALLBACK_SLOTS = 16;

// Errors of the power stand-in; negative as 32-bit signed values.
enum : int32_t {
  // The slot is taken (registering) or empty (unregistering).
  SCE_POWER_ERROR_SLOT_TAKEN = static_cast<int32_t>(0x80000020),
  SCE_POWER_ERROR_SLOT_EMPTY = static_cast<int32_t>(0x80000025),
  // Slot -1 asked for and all 16 are taken.
  SCE_POWER_ERROR_NO_FREE_SLOT = static_cast<int32_t>(0x80000022),
  // A slot outside -1..15.
  SCE_POWER_ERROR_INVALID_SLOT = static_cast<int32_t>(0x80000102),
};

// Registers the callback in a slot (0..15), or in the first free one for
// slot -1. Answers the slot, or a negative error (an id that no creation
// can have answered: SCE_KERNEL_ERROR_UNKNOWN_CBID).
int scePowerRegisterCallback(int slot, SceUID cbid);
// Empties a slot: 0, or a negative error.
int scePowerUnregisterCallback(int slot);

namespace platform::power {

// Notifies the callback of every taken slot with the flag word (the kernel
// keeps only the latest word of notifications not yet served). Answers how
// many callbacks were notified.
int raisePowerEvent(uint32_t flags);

}  // namespace platform::power
