// A tiny pool kind for tests of the pool base and the object model: hands out
// blocks in order from its own buffer (8-byte size header in front), never
// reuses them, and counts what it is asked. With `scribbleFreed` a freed
// block is overwritten (0xFD), so that code still reading it reads garbage.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core::testing {

class igTestMemoryPool final : public igMemoryPool {
 public:
  // A pool over `size` bytes of its own (0: no raw memory).
  static igTestMemoryPool* create(unsigned int size, const char* name = "Test") {
    auto* pool = new (std::size_t{0}) igTestMemoryPool();
    pool->resetToDefaults();
    pool->setName(name);
    if (size) {
      pool->_buffer = std::make_unique<unsigned long long[]>((size + 7) / 8);
      pool->setRawMemoryForPool(pool->_buffer.get(), size, false);
    }
    return pool;
  }
  static void destroy(igTestMemoryPool* pool) { delete pool; }

  void* malloc(unsigned int size) override {
    ++mallocCalls;
    lock();
    const unsigned int length = (size + 15) & ~7u;
    if (!_rawMemory || _used + length > _fixedSize) return unlockAndReturnNull();
    char* block = static_cast<char*>(_rawMemory) + _used;
    _used += length;
    std::memcpy(block, &size, sizeof size);
    std::memset(block + 8, 0, size);
    if (_updateStatistics) igUpdatePoolStatistics(this, size, length, true);
    unlock();
    return block + 8;
  }
  // Pads the running offset so that the block after its header is aligned.
  void* mallocAligned(unsigned int size, unsigned int alignment) override {
    if (alignment > 8 && _rawMemory) {
      const auto start = reinterpret_cast<uintptr_t>(_rawMemory) + _used + 8;
      _used += static_cast<unsigned int>((alignment - start % alignment) % alignment);
    }
    return malloc(size);
  }
  void* calloc(unsigned int count, unsigned int size) override { return malloc(count * size); }
  void* callocAligned(unsigned int count, unsigned int size, unsigned int) override { return malloc(count * size); }
  void* realloc(void* ptr, unsigned int size) override {
    void* block = malloc(size);
    if (block && ptr) {
      const unsigned int old = getSize(ptr);
      std::memcpy(block, ptr, old < size ? old : size);
      free(ptr);
    }
    return block;
  }
  void* reallocAligned(void* ptr, unsigned int size, unsigned int) override { return realloc(ptr, size); }
  int mallocMultiple(int, const unsigned int*, void**) override { return 1; }
  int mallocMultipleAligned(int, const unsigned int*, void**, const unsigned int*) override { return 1; }
  void freeMultiple(int, void**) override {}
  void free(void* ptr) override {
    if (!ptr) return;
    const unsigned int size = getSize(ptr);
    if (_updateStatistics) igUpdatePoolStatistics(this, size, (size + 15) & ~7u, false);
    ++freeCalls;
    lastFreed = ptr;
    if (scribbleFreed) std::memset(ptr, 0xFD, size);
  }
  bool isGetSizeSupported() override { return true; }
  unsigned int getSize(void* ptr) override {
    unsigned int size = 0;
    if (ptr) std::memcpy(&size, static_cast<char*>(ptr) - 8, sizeof size);
    return size;
  }
  int trim(bool aggressive) override {
    ++trimCalls;
    lastTrimAggressive = aggressive;
    return trimResult;
  }

  int mallocCalls = 0;  // every request, also the refused ones
  int freeCalls = 0;
  void* lastFreed = nullptr;
  int trimCalls = 0;
  bool lastTrimAggressive = false;
  int trimResult = 0;
  bool scribbleFreed = false;

 private:
  igTestMemoryPool() = default;
  void* unlockAndReturnNull() {
    unlock();
    return nullptr;
  }

  std::unique_ptr<unsigned long long[]> _buffer;
  unsigned int _used = 0;
};

// The process-wide pool table with a test pool as Bootstrap; the tables are
// destroyed again at the end so that every test starts without them.
class igPoolTables {
 public:
  explicit igPoolTables(unsigned int bootstrapSize = 256 * 1024) {
    bootstrap = igTestMemoryPool::create(bootstrapSize, "Bootstrap");
    bootstrap->activate();
    igMemoryPool::createPoolTables(bootstrap);
  }
  ~igPoolTables() {
    igMemoryPool::destroyPoolTables(bootstrap);
    igTestMemoryPool::destroy(bootstrap);
  }
  igPoolTables(const igPoolTables&) = delete;
  igPoolTables& operator=(const igPoolTables&) = delete;

  igTestMemoryPool* bootstrap;
};

}  // namespace Gap::Core::testing
