/*
 * Queues message pointers between threads, oldest first. A send appends under the kernel lock and
 * wakes the box's waiters; a receive waits until the queue holds something and then takes the
 * front pointer, while a poll does the same without waiting. The two receive calls share one
 * helper and differ only in whether callbacks run during the wait.
 */
#include "platform/kernel/mbx.h"

#include <deque>

#include "platform/kernel/errors.h"
#include "platform/kernel/waitable.h"

namespace {

namespace kernel = platform::kernel;

struct Mailbox : kernel::Waitable {
  // Holds bare pointers: the packet's own link and priority fields are neither read nor written
  // here, so priority does not change the order.
  std::deque<void*> messages;
};

// The table is never destroyed, so a thread still running at process exit can use it. Callers hold
// the kernel lock.
kernel::WaitableTable<Mailbox>& mailboxes() {
  static auto* table = new kernel::WaitableTable<Mailbox>;
  return *table;
}

int receiveFromMailbox(SceUID id, void** message, SceUInt* timeout, bool callbacks) {
  if (!message) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::unique_lock<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Mailbox> box = mailboxes().find(id);
  if (!box) return SCE_KERNEL_ERROR_UNKNOWN_MBXID;
  // The queue must be non-empty under the lock when this answers 0, since front() on an empty
  // deque is undefined.
  const int result = kernel::waitOn(
      lock, *box, [&] { return !box->messages.empty(); }, timeout, callbacks);
  // On an error or timeout `*message` is left as it was.
  if (result != 0) return result;
  *message = box->messages.front();
  box->messages.pop_front();
  return 0;
}

}  // namespace

SceUID sceKernelCreateMbx(const char* name, SceUInt attr, SceKernelMbxOptParam*) {
  if (!name) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  auto box = std::make_shared<Mailbox>();
  box->setName(name);
  box->attr = attr;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  return mailboxes().add(std::move(box));
}

int sceKernelDeleteMbx(SceUID id) {
  std::lock_guard<std::mutex> lock(kernel::mutex());
  return mailboxes().remove(id) ? 0 : SCE_KERNEL_ERROR_UNKNOWN_MBXID;
}

int sceKernelSendMbx(SceUID id, void* message) {
  if (!message) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Mailbox> box = mailboxes().find(id);
  if (!box) return SCE_KERNEL_ERROR_UNKNOWN_MBXID;
  box->messages.push_back(message);
  box->wakeWaiters();
  return 0;
}

int sceKernelReceiveMbx(SceUID id, void** message, SceUInt* timeout) {
  return receiveFromMailbox(id, message, timeout, false);
}

int sceKernelReceiveMbxCB(SceUID id, void** message, SceUInt* timeout) {
  return receiveFromMailbox(id, message, timeout, true);
}

int sceKernelPollMbx(SceUID id, void** message) {
  if (!message) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::lock_guard<std::mutex> lock(kernel::mutex());
  std::shared_ptr<Mailbox> box = mailboxes().find(id);
  if (!box) return SCE_KERNEL_ERROR_UNKNOWN_MBXID;
  if (box->messages.empty()) return SCE_KERNEL_ERROR_MBOX_NOMSG;
  *message = box->messages.front();
  box->messages.pop_front();
  return 0;
}
