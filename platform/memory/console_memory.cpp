#include "platform/memory/console_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/kernel/errors.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORU2_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORU2_LEAK_CHECKED 1
#endif
#endif
#ifdef KORU2_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

std::once_flag gMapOnce;
std::mutex gBreakMutex;
uintptr_t gBreak = kMainMemoryBase;

std::mutex gVolatileMutex;
bool gVolatileLocked = false;

void* mapAt(uint32_t address, uint32_t size, int fd) {
  void* want = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
  return mmap(want, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED_NOREPLACE | MAP_NORESERVE, fd, 0);
}

// Ranges whose uncached view could not be mapped, by base address.
std::mutex gViewMutex;
uint32_t gMissingViews[3] = {};
int gMissingViewCount = 0;

// One shared memory object mapped at `base` and again at its uncached view,
// so that both views are the same bytes. Without the range itself nothing can
// run; an uncached view whose addresses the host took already (under a
// user-mode emulator, libraries are placed there) is refused from then on
// (hasUncachedView), since nothing may be read or written through it.
void mapTwice(uint32_t base, uint32_t size, const char* what) {
  const int fd = memfd_create(what, MFD_CLOEXEC);
  const char* failure = nullptr;
  uint32_t at = base;
  if (fd < 0 || ftruncate(fd, size) != 0) {
    failure = std::strerror(errno);
  } else {
    for (uint32_t address : {base, base | kUncachedBit}) {
      at = address;
      void* got = mapAt(address, size, fd);
      if (got == MAP_FAILED) {
        failure = std::strerror(errno);
      } else if (got != reinterpret_cast<void*>(static_cast<uintptr_t>(address))) {
        munmap(got, size);
        failure = "the address is taken";
      }
      if (failure) break;
    }
  }
  if (failure && at == (base | kUncachedBit)) {
    // Quietly: under the emulator every program would say it at start-up.
    std::lock_guard<std::mutex> lock(gViewMutex);
    gMissingViews[gMissingViewCount++] = base;
  } else if (failure) {
    std::fprintf(stderr, "koru2: cannot map %s at 0x%08X (%u bytes): %s\n", what, at, size, failure);
    std::abort();
  }
  // The mappings keep the object alive.
  close(fd);
}

// Under a user-mode emulator the host's own mappings (libraries, allocator
// regions) are placed upwards from 0x40000000, where the uncached views go:
// the ranges are taken before the program's own start-up maps anything.
__attribute__((constructor(101))) void mapAtStart() { mapConsoleMemory(); }

}  // namespace

void mapConsoleMemory() {
  std::call_once(gMapOnce, [] {
    mapTwice(kVolatileMemoryBase, kVolatileMemorySize, "volatile memory");
    mapTwice(kMainMemoryBase, kMainMemorySize, "main memory");
    mapTwice(kEdramBase, kEdramSize, "graphics memory");
  });
}

namespace {

// The engine keeps pointers to host memory (the pools' arena records come from
// the host allocator) inside console memory, which the leak checker does not
// scan on its own: the part of main memory in use is one of its root regions,
// so what only console memory holds is not reported as leaked.
void scanUpTo(uintptr_t oldBreak, uintptr_t newBreak) {
#ifdef KORU2_LEAK_CHECKED
  void* base = reinterpret_cast<void*>(static_cast<uintptr_t>(kMainMemoryBase));
  if (oldBreak > kMainMemoryBase) __lsan_unregister_root_region(base, oldBreak - kMainMemoryBase);
  if (newBreak > kMainMemoryBase) __lsan_register_root_region(base, newBreak - kMainMemoryBase);
#else
  (void)oldBreak;
  (void)newBreak;
#endif
}

}  // namespace

void* sbrk(intptr_t delta) {
  mapConsoleMemory();
  std::lock_guard<std::mutex> lock(gBreakMutex);
  const uintptr_t old = gBreak;
  const int64_t next = static_cast<int64_t>(old) + delta;
  if (next < kMainMemoryBase || next > static_cast<int64_t>(kMainMemoryBase) + kMainMemorySize) {
    return reinterpret_cast<void*>(-1);
  }
  gBreak = static_cast<uintptr_t>(next);
  scanUpTo(old, gBreak);
  return reinterpret_cast<void*>(old);
}

bool hasUncachedView(uint32_t base) {
  mapConsoleMemory();
  std::lock_guard<std::mutex> lock(gViewMutex);
  for (int i = 0; i < gMissingViewCount; ++i)
    if (gMissingViews[i] == base) return false;
  return true;
}

bool inConsoleMemory(uint32_t address, uint32_t bytes) {
  const bool uncached = (address & kUncachedBit) != 0;
  address &= ~kUncachedBit;
  for (const auto& [base, size] : {std::pair{kMainMemoryBase, kMainMemorySize}, std::pair{kEdramBase, kEdramSize},
                                   std::pair{kVolatileMemoryBase, kVolatileMemorySize}}) {
    if (address >= base && address - base < size && bytes <= size - (address - base))
      return !uncached || hasUncachedView(base);
  }
  return false;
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
