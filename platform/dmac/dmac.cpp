/*
 * Validates both ranges before any byte moves, so a refused copy leaves the destination untouched.
 */
#include "platform/dmac/dmac.h"

#include <cstring>

#include "platform/memory/console_memory.h"

namespace {

uint32_t addressOf(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

}  // namespace

int sceDmacMemcpy(void* dst, const void* src, SceSize size) {
  if (size == 0) return SCE_DMAC_ERROR_INVALID_SIZE;
  const uint32_t to = addressOf(dst);
  const uint32_t from = addressOf(src);
  if (!platform::inConsoleMemory(to, size) || !platform::inConsoleMemory(from, size))
    return SCE_DMAC_ERROR_INVALID_ADDRESS;
  // Compared without the uncached bit: both views are the same bytes.
  const uint32_t a = to & ~platform::kUncachedBit;
  const uint32_t b = from & ~platform::kUncachedBit;
  // Ranges that only touch are allowed: with a = 0x100 and size = 0x10, b = 0x110 passes but b =
  // 0x10F is refused.
  if (a < b + size && b < a + size) return SCE_DMAC_ERROR_INVALID_ADDRESS;
  std::memcpy(dst, src, size);
  return 0;
}
