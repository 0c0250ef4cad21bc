/*
 * Implements event flags as entries of a waitable table, with the pattern read and changed under
 * the kernel lock. Both waiting calls go through waitFlag, which hands the kernel wait a condition
 * that reads the pattern afresh each time; setting bits wakes the waiters to test it again.
 * Polling shares the same test and clearing but never blocks.
 */
#include "platform/kernel/event_flag.h"

#include <cstring>

#include "platform/kernel/errors.h"
#include "platform/kernel/waitable.h"

namespace {

namespace kernel = platform::kernel;

// The mask is 0x31. PSP_EVENT_WAITAND is 0 and needs no bit: AND is simply the absence of WAITOR.
constexpr int kWaitModeMask = PSP_EVENT_WAITOR | PSP_EVENT_WAITCLEARALL | PSP_EVENT_WAITCLEAR;

struct EventFlag : kernel::Waitable {
  SceUInt initPattern = 0;
  SceUInt pattern = 0;
};

kernel::WaitableTable<EventFlag>& flags() {
  static auto* table = new kernel::WaitableTable<EventFlag>;
  return *table;
}

// With pattern 0b0110 and bits 0b0011 the overlap is 0b0010: met under OR, not under AND.
bool flagMet(SceUInt pattern, SceUInt bits, int mode) {
  return (mode & PSP_EVENT_WAITOR) ? (pattern & bits) != 0 : (pattern & bits) == bits;
}

// Applies the clear bits of a met wait.
void clearAfterWait(EventFlag& flag, SceUInt bits, int mode) {
  // CLEARALL wins when both clear bits are set.
  if (mode & PSP_EVENT_WAITCLEARALL)
    flag.pattern = 0;
  else if (mode & PSP_EVENT_WAITCLEAR)
    flag.pattern &= ~bits;
}

// Zero bits are refused because AND would be met at once and OR never. The mode is checked first,
// so a call wrong in both ways answers ILLEGAL_MODE.
int checkFlagRequest(SceUInt bits, int mode) {
  if ((mode & ~kWaitModeMask) != 0) return SCE_KERNEL_ERROR_ILLEGAL_MODE;
  if (bits == 0) return SCE_KERNEL_ERROR_EVF_ILPAT;
  return 0;
}

int waitFlag(SceUID id, SceUInt bits, int mode, SceUInt* outBits, SceUInt* timeout, bool callbacks) {
  if (const int error = checkFlagRequest(bits, mode)) return error;
  std::unique_lock<std::mutex> lock(kernel::mutex());
  // This reference keeps the flag alive if another thread deletes it during the wait; the pattern
  // is still read afterwards.
  std::shared_ptr<EventFlag> flag = flags().find(id);
  if (!flag) return SCE_KERNEL_ERROR_UNKNOWN_EVFID;
  // Tested before the pattern, so a second waiter is refused even when its bits are already set.
  if (!(flag->attr & PSP_EVENT_WAITMULTIPLE) && !flag->waiters.empty()) return SCE_KERNEL_ERROR_EVF_MULTI;
  const int result = kernel::waitOn(
      lock, *flag, [&] { return flagMet(flag->pattern, bits, mode); }, timeout, callbacks);
  // Written for a failed wait too, and before clearing, so the caller can see which bits were set.
  if (outBits) *outBits = flag->pattern;
  if (result != 0) return result;
  // Clears under the same hold of the lock that met the condition. Of two threads waiting to
  // consume one bit, the first clears it and the second finds its test failing.
  clearAfterWait(*flag, bits, mode);
  return 0;
}

}  // namespace

// The option parameter is ignored and the attribute is stored unchecked.
SceUID sceKernelCreateEventFlag(const char* name, int attr, int bits, SceKernelEventFlagOptParam*) {
  if (!name) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  auto flag = std::make_shared<EventFlag>();
  flag->setName(name);
  flag->attr = static_cast<SceUInt>(attr);
  flag->initPattern = flag->pattern = static_cast<SceUInt>(bits);
  std::lock_guard<std::mutex> lock(kernel::mutex());
  return flags().add(std::move(flag));
}

int sceKernelDeleteEventFlag(SceUID id) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  return flags().remove(id) ? 0 : SCE_KERNEL_ERROR_UNKNOWN_EVFID;
}

int sceKernelSetEventFlag(SceUID id, SceUInt bits) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<EventFlag> flag = flags().find(id);
  if (!flag) return SCE_KERNEL_ERROR_UNKNOWN_EVFID;
  flag->pattern |= bits;
  flag->wakeWaiters();
  return 0;
}

int sceKernelClearEventFlag(SceUID id, SceUInt bits) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<EventFlag> flag = flags().find(id);
  if (!flag) return SCE_KERNEL_ERROR_UNKNOWN_EVFID;
  // To clear bit 0x2, pass ~0x2: 0x7 becomes 0x5. Nobody is woken, since removing bits cannot make
  // a wait's test come true.
  flag->pattern &= bits;
  return 0;
}

int sceKernelWaitEventFlag(SceUID id, SceUInt bits, int wait, SceUInt* outBits, SceUInt* timeout) {
  return waitFlag(id, bits, wait, outBits, timeout, false);
}

int sceKernelWaitEventFlagCB(SceUID id, SceUInt bits, int wait, SceUInt* outBits, SceUInt* timeout) {
  return waitFlag(id, bits, wait, outBits, timeout, true);
}

int sceKernelPollEventFlag(SceUID id, SceUInt bits, int wait, SceUInt* outBits) {
  if (const int error = checkFlagRequest(bits, wait)) return error;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<EventFlag> flag = flags().find(id);
  if (!flag) return SCE_KERNEL_ERROR_UNKNOWN_EVFID;
  if (outBits) *outBits = flag->pattern;
  if (!flagMet(flag->pattern, bits, wait)) return SCE_KERNEL_ERROR_EVF_COND;
  clearAfterWait(*flag, bits, wait);
  return 0;
}

int sceKernelReferEventFlagStatus(SceUID id, SceKernelEventFlagInfo* info) {
  if (!info) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<EventFlag> flag = flags().find(id);
  if (!flag) return SCE_KERNEL_ERROR_UNKNOWN_EVFID;
  info->size = sizeof *info;
  std::memcpy(info->name, flag->name, sizeof info->name);
  info->attr = flag->attr;
  info->initPattern = flag->initPattern;
  info->currentPattern = flag->pattern;
  info->numWaitThreads = static_cast<int>(flag->waiters.size());
  return 0;
}
