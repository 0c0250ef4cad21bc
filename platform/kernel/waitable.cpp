/*
 * Parks threads on a kernel object: waitOn lists the calling thread among the object's waiters,
 * and wakeWaiters signals each listed thread to test its condition again.
 */
#include "platform/kernel/waitable.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/errors.h"

namespace platform::kernel {

// The last byte is not written and stays zero, so a 40-character text is cut to 31 and still
// terminated.
void Waitable::setName(const char* text) { std::strncpy(name, text, sizeof name - 1); }

void Waitable::wakeWaiters() {
  for (Thread* waiter : waiters) waiter->wake.notify_all();
}

int waitOn(std::unique_lock<std::mutex>& lock, Waitable& object, const std::function<bool()>& ready, SceUInt* timeout,
           bool callbacks) {
  Thread& self = platform::kernel::self();
  Clock::time_point deadline;
  WaitOptions options;
  options.callbacks = callbacks;
  if (timeout) {
    deadline = deadlineAfter(*timeout);
    options.deadline = &deadline;
  }
  // On the list however the wait ends (a callback run during it may end the
  // thread).
  struct Listed {
    Waitable& object;
    Thread* thread;
    ~Listed() { std::erase(object.waiters, thread); }
  } listed{object, &self};
  object.waiters.push_back(&self);
  const int result = wait(
      lock, self, [&] { return object.deleted || ready(); }, options);
  if (timeout) *timeout = result == 0 ? remainingMicroseconds(deadline) : 0;
  // Deletion also satisfies the wait's condition, so it is told apart here and outranks a result
  // of 0 or a timeout.
  if (object.deleted) return SCE_KERNEL_ERROR_WAIT_DELETE;
  return result;
}

}  // namespace platform::kernel
