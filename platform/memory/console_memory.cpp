#include "platform/memory/console_memory.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/kernel/errors.h"

namespace platform {
namespace {

std::once_flag gMapOnce;
std::mutex gBreakMutex;
uintptr_t gBreak = kMainMemoryBase;

std::mutex gVolatileMutex;
bool gVolatileLocked = false;

void mapFixed(uint32_t base, uint32_t size, const char* what) {
  void* want = reinterpret_cast<void*>(static_cast<uintptr_t>(base));
  void* got = mmap(want, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE | MAP_NORESERVE,
                   -1, 0);
  if (got != want) {
    std::fprintf(stderr, "koru2: cannot map %s at 0x%08X (%u bytes): %s\n", what, base, size,
                 got == MAP_FAILED ? std::strerror(errno) : "the kernel chose another address");
    std::abort();
  }
}

}  // namespace

void mapConsoleMemory() {
  std::call_once(gMapOnce, [] {
    mapFixed(kVolatileMemoryBase, kVolatileMemorySize, "volatile memory");
    mapFixed(kMainMemoryBase, kMainMemorySize, "main memory");
    mapFixed(kEdramBase, kEdramSize, "graphics memory");
  });
}

void* sbrk(intptr_t delta) {
  mapConsoleMemory();
  std::lock_guard<std::mutex> lock(gBreakMutex);
  const uintptr_t old = gBreak;
  const int64_t next = static_cast<int64_t>(old) + delta;
  if (next < kMainMemoryBase || next > static_cast<int64_t>(kMainMemoryBase) + kMainMemorySize) {
    return reinterpret_cast<void*>(-1);
  }
  gBreak = static_cast<uintptr_t>(next);
  return reinterpret_cast<void*>(old);
}

uintptr_t currentBreak() {
  std::lock_guard<std::mutex> lock(gBreakMutex);
  return gBreak;
}

}  // namespace platform

namespace {

int lockVolatile(void** address, int* size) {
  std::lock_guard<std::mutex> lock(platform::gVolatileMutex);
  if (platform::gVolatileLocked) return SCE_KERNEL_ERROR_POWER_VMEM_IN_USE;
  platform::gVolatileLocked = true;
  if (address) *address = reinterpret_cast<void*>(static_cast<uintptr_t>(platform::kVolatileMemoryBase));
  if (size) *size = static_cast<int>(platform::kVolatileMemorySize);
  return 0;
}

}  // namespace

int sceKernelVolatileMemLock(int mode, void** address, int* size) {
  if (mode != 0) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  platform::mapConsoleMemory();
  return lockVolatile(address, size);
}

int sceKernelVolatileMemTryLock(int mode, void** address, int* size) {
  return sceKernelVolatileMemLock(mode, address, size);
}

int sceKernelVolatileMemUnlock(int mode) {
  if (mode != 0) return SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT;
  std::lock_guard<std::mutex> lock(platform::gVolatileMutex);
  if (!platform::gVolatileLocked) return SCE_KERNEL_ERROR_ERROR;
  platform::gVolatileLocked = false;
  return 0;
}
