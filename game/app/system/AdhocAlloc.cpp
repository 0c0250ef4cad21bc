/*
 * Serves two kinds of memory: general blocks straight from the game pool, and handler blocks from
 * the C heap under a fixed total. The byte count of the handler blocks is shared, so each access
 * to it holds the mutex.
 */
#include "game/app/system/AdhocAlloc.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "game/app/GamePool.h"

namespace {

// Each handler block is preceded by its size, so that freeing returns it
// to the bound; 8 bytes keep the block's alignment.
constexpr uint32_t kHandlerHeader = 8;

struct HandlerPool {
  std::mutex mutex;
  uint32_t inUse = 0;
};

HandlerPool& handlerPool() {
  // Never deleted, so a block freed during program exit still finds the count and its mutex.
  static auto* pool = new HandlerPool;
  return *pool;
}

}  // namespace

void* AdhocAlloc(uint32_t size, bool clear) {
  void* block = AllocateFromGamePool(size);
  if (block && clear) std::memset(block, 0, size);
  return block;
}

void AdhocFree(void* block) { FreeToGamePool(block); }

int32_t AdhocMemEqual(const void* a, const void* b, uint32_t n) { return std::memcmp(a, b, n) == 0 ? 1 : 0; }

void* AdhocHandlerAlloc(uint32_t size) {
  HandlerPool& pool = handlerPool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  // The subtraction cannot wrap while the total stays within the bound, whereas adding a huge size
  // to the total could. The header is not counted.
  if (size > kAdhocHandlerPoolBytes - pool.inUse) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::calloc(1, kHandlerHeader + size));
  if (!raw) return nullptr;
  std::memcpy(raw, &size, sizeof size);
  pool.inUse += size;
  return raw + kHandlerHeader;
}

void AdhocHandlerFree(void* block) {
  if (!block) return;
  unsigned char* raw = static_cast<unsigned char*>(block) - kHandlerHeader;
  uint32_t size = 0;
  std::memcpy(&size, raw, sizeof size);
  HandlerPool& pool = handlerPool();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.inUse -= size;
  }
  std::free(raw);
}

uint32_t AdhocHandlerBytesInUse() {
  HandlerPool& pool = handlerPool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  return pool.inUse;
}
