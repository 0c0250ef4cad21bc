/*
 * Keeps the one record of the memory stick: whether it is in, a generation number and the kernel
 * callbacks to tell. A pull or insert changes the record under its lock, then notifies the
 * callbacks with the lock released. File descriptors remember the generation to notice a pull, and
 * sceIoDevctl edits the callback list and reports the insert state.
 */
#include "platform/io/memory_stick.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/io/file_system.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"

namespace platform::io {
namespace {

struct MemoryStick {
  std::mutex mutex;
  bool inserted = true;
  // Moves on a pull and on a reset, not on an insert, so a number taken before a pull never
  // matches right after the stick is back.
  unsigned int generation = 0;
  std::vector<SceUID> callbacks;
};

MemoryStick& stick() {
  // Never deleted, so it can still be used while the process shuts down.
  static auto* instance = new MemoryStick;
  return *instance;
}

// Notifies outside the stick's lock: the kernel takes its own.
void notifyAll(int event) {
  std::vector<SceUID> callbacks;
  {
    MemoryStick& s = stick();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Looping over a copy lets a callback be added or removed meanwhile without breaking the loop.
    callbacks = s.callbacks;
  }
  for (SceUID cb : callbacks) sceKernelNotifyCallback(cb, event);
}

}  // namespace

void pullMemoryStick() {
  {
    MemoryStick& s = stick();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.inserted) return;
    s.inserted = false;
    ++s.generation;
  }
  notifyAll(PSP_MS_CB_EJECTED);
}

void insertMemoryStick() {
  {
    MemoryStick& s = stick();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.inserted) return;
    s.inserted = true;
  }
  notifyAll(PSP_MS_CB_INSERTED);
}

bool isMemoryStickInserted() {
  MemoryStick& s = stick();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.inserted;
}

namespace detail {

unsigned int memoryStickGeneration() {
  MemoryStick& s = stick();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.generation;
}

void resetMemoryStick() {
  MemoryStick& s = stick();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.inserted = true;
  // Stepped even though the stick ends up inserted, so descriptors from before the reset stay
  // dead.
  ++s.generation;
  s.callbacks.clear();
}

}  // namespace detail
}  // namespace platform::io

int sceIoDevctl(const char* dev, unsigned int cmd, void* indata, int inlen, void* outdata, int outlen) {
  if (!dev || std::strcmp(dev, "fatms0:") != 0) return SCE_KERNEL_ERROR_NODEV;
  auto& s = platform::io::stick();
  switch (cmd) {
    case PSP_MS_DEVCTL_REGISTER_CALLBACK:
    case PSP_MS_DEVCTL_UNREGISTER_CALLBACK: {
      if (!indata || inlen < static_cast<int>(sizeof(SceUID))) return SCE_ERROR_ERRNO_EINVAL;
      SceUID cb;
      // Copied by bytes, as the caller's buffer need not be aligned for a SceUID.
      std::memcpy(&cb, indata, sizeof cb);
      std::lock_guard<std::mutex> lock(s.mutex);
      if (cmd == PSP_MS_DEVCTL_REGISTER_CALLBACK) {
        if (cb <= 0) return SCE_ERROR_ERRNO_EINVAL;
        // An id is kept once, so it gets one notification per event and a single unregister
        // removes it.
        if (std::find(s.callbacks.begin(), s.callbacks.end(), cb) == s.callbacks.end()) s.callbacks.push_back(cb);
        return 0;
      }
      return std::erase(s.callbacks, cb) > 0 ? 0 : SCE_ERROR_ERRNO_EINVAL;
    }
    case PSP_MS_DEVCTL_CHECK_INSERTED: {
      if (!outdata || outlen < static_cast<int>(sizeof(int))) return SCE_ERROR_ERRNO_EINVAL;
      // isMemoryStickInserted takes the lock itself, so this case must not hold it.
      const int state = platform::io::isMemoryStickInserted() ? PSP_MS_CB_INSERTED : PSP_MS_CB_EJECTED;
      std::memcpy(outdata, &state, sizeof state);
      return 0;
    }
    default:
      return SCE_ERROR_ERRNO_EINVAL;
  }
}
