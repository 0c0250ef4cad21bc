/*
 * Builds and tears down interning pools, and serves the shared one to the engine. A text goes from
 * the helpers through the shared pool to its table, and returns with a count already raised, which
 * igStringRef::adopt takes over without adding another. Pool object, table and containers take
 * their memory from the String pool, and running short of it yields null.
 */
#include "engine/core/services/igStringRefPool.h"

#include <cstring>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPoolContainer.h"
#include "engine/core/services/igStringRefPoolTable.h"

namespace Gap::Core {

igSemaphore* igStringRefPool::_lock = nullptr;

namespace {

igMemoryPool* getStringMemoryPool() { return igGetMemoryPool(kIGMemoryPoolHandleString); }

}  // namespace

igStringRefPool::igStringRefPool() : memoryPool(getStringMemoryPool()) {
  // The table stays null here, which makes intern answer null for every text.
  if (!memoryPool) return;
  table = igStringRefPoolTable::create(this, kInitialCapacity);
  if (table) firstContainer = igStringRefPoolContainer::create(table, containerSize);
}

igStringRefPool::~igStringRefPool() {
  // Containers go before the table, since destroying one reaches the memory pool through its
  // table.
  while (firstContainer) {
    igStringRefPoolContainer* container = firstContainer;
    firstContainer = container->next;
    igStringRefPoolContainer::destroy(container);
  }
  if (table) igStringRefPoolTable::destroy(table);
}

// Because this is noexcept, a null result makes the new expression yield null without running the
// constructor.
void* igStringRefPool::operator new(size_t size) noexcept {
  igMemoryPool* memoryPool = getStringMemoryPool();
  return memoryPool ? memoryPool->malloc(static_cast<unsigned>(size)) : nullptr;
}

void igStringRefPool::operator delete(void* block) {
  if (block) getStringMemoryPool()->free(block);
}

const char* igStringRefPool::intern(const char* text) {
  if (!text || !table) return nullptr;
  return table->intern(text);
}

void igStringRefPool::enableLock(bool on) {
  if (on) {
    if (_lock) return;
    _lock = igSemaphore::createEngineLock(igGetMemoryPool(kIGMemoryPoolHandleSystem));
  } else if (_lock) {
    igSemaphore* semaphore = _lock;
    _lock = nullptr;
    semaphore->release();
  }
}

void igStringRefPool::lock() {
  if (_lock) _lock->wait(true);
}

void igStringRefPool::unlock() {
  if (_lock) _lock->signal();
}

igStringRefPool* igGetSharedStringTable() {
  // Made by the first intern once the String pool exists (start-up, on the
  // main thread) and kept for the whole run.
  static igStringRefPool* shared = nullptr;
  // After a failed allocation the pointer is still null, so the next call tries again.
  if (!shared) shared = new igStringRefPool;
  return shared;
}

const char* igInternShared(const char* text) {
  igStringRefPool* pool = text ? igGetSharedStringTable() : nullptr;
  return pool ? pool->intern(text) : nullptr;
}

igStringRef igPooledString(const char* text) {
  igStringRef result;
  result.adopt(igInternShared(text));
  return result;
}

int igMakeLowerCaseName(igStringRef& out, const igStringRef& name) {
  const char* text = name.getString();
  if (!text) text = "";
  const size_t length = std::strlen(text);
  // Short names are lowered on the stack, longer ones in the String pool.
  char local[256];
  igMemoryPool* memoryPool = getStringMemoryPool();
  // A name of 255 characters and its zero byte just fill the local buffer; one of 256 takes 257
  // bytes from the pool.
  char* lower =
      length < sizeof local ? local : static_cast<char*>(memoryPool->malloc(static_cast<unsigned>(length + 1)));
  if (!lower) {
    out.release();
    return 0;
  }
  for (size_t i = 0; i <= length; ++i) {
    const char c = text[i];
    lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // The name has been read in full by now, so out and name may be the same reference.
  out.adopt(igInternShared(lower));
  if (lower != local) memoryPool->free(lower);
  return 0;
}

}  // namespace Gap::Core
