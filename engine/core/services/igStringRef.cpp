#include "engine/core/services/igStringRef.h"

#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringPool.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolContainer.h"

namespace Gap::Core {

int32_t igStringRef::releaseHeader(igStringRefHeader* header) {
  std::atomic_ref<int32_t> count(header->refCount);
  int32_t current = count.load(std::memory_order_relaxed);
  while (current > 1) {
    if (count.compare_exchange_weak(current, current - 1, std::memory_order_acq_rel)) return current - 1;
  }
  // Possibly the last reference. An intern on another thread may find the
  // text and count it again at any moment, so the final decrement and the
  // free happen under the pool's lock, where interning searches.
  igStringRefPool::lock();
  const int32_t remaining = decrementCount(&header->refCount);
  if (remaining == 0) header->container->freeString(header);
  igStringRefPool::unlock();
  return remaining;
}

void igStringRef::adopt(const char* pooledText) {
  release();
  _value = reinterpret_cast<uint32_t>(pooledText);
}

igStringRef& igStringRef::set(const char* text, igStringPool* pool) {
  const bool odd = (reinterpret_cast<uint32_t>(text) & 1u) != 0;
  if (odd) {
    igReportInternalError(
        "Static strings may start on odd addresses for this platform; you must turn off this optimization");
  }
  uint32_t value;
  if (pool || odd) {
    // Bit 0 cannot mark an odd address (the text would read one byte early),
    // so such a text is pooled like one given with a string pool.
    igStringRefPool* target = pool && pool->_pool ? pool->_pool : igGetSharedStringTable();
    value = target ? reinterpret_cast<uint32_t>(target->intern(text)) : 0;
  } else {
    value = reinterpret_cast<uint32_t>(text) | 1u;
  }
  release();
  _value = value;
  return *this;
}

}  // namespace Gap::Core
