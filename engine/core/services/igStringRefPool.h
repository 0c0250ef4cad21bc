// The interning pool: exactly one pooled copy of each distinct text, kept in
// containers of text storage and found through a hash index.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igMemoryPool;
class igSemaphore;
class igStringRefPoolContainer;
class igStringRefPoolTable;

class igStringRefPool {
 public:
  static constexpr uint32_t kContainerSize = 16384;
  static constexpr uint32_t kInitialCapacity = 1024;

  // Takes its memory from the "String" pool.
  igStringRefPool();
  ~igStringRefPool();
  igStringRefPool(const igStringRefPool&) = delete;
  igStringRefPool& operator=(const igStringRefPool&) = delete;

  // The pool object itself lives in the "String" memory pool; null when that
  // pool cannot supply it.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block);

  // The pooled copy of the text, its count already raised for the caller;
  // null for a null text, for a text too long to pool (reported) and when
  // memory runs out.
  const char* intern(const char* text);

  // The process-wide lock guarding the table and the containers. Absent until
  // the core start-up turns it on, so that start-up interns without it.
  static void enableLock(bool on);
  static void lock();
  static void unlock();

  igStringRefPoolTable* table = nullptr;
  igStringRefPoolContainer* firstContainer = nullptr;
  uint32_t containerSize = kContainerSize;
  igMemoryPool* memoryPool = nullptr;

 private:
  static igSemaphore* _lock;
};

static_assert(sizeof(igStringRefPool) == 16, "four words from the String pool");

// The process-wide pool through which the engine interns, created on first use.
igStringRefPool* igGetSharedStringTable();

// The shared pool's copy of `text` with one count for the caller (hand it to
// igStringRef::adopt); null for no text or while no shared pool can be made.
const char* igInternShared(const char* text);

// The shared pool's copy of `text` as a counted reference; no text for no
// text or while no shared pool can be made.
igStringRef igPooledString(const char* text);

// `out` receives a pooled lower-case (A-Z only) copy of `name`; no text or an
// empty one gives the pooled empty text. Answers 0.
int igMakeLowerCaseName(igStringRef& out, const igStringRef& name);

}  // namespace Gap::Core
