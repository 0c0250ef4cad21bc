// A test pool that overwrites every block it frees (0xFD) and never hands
// the memory out again, so that code still reading a freed block reads
// garbage instead of the old contents. Blocks come in order from its own
// buffer, with an 8-byte size header in front.
#pragma once

#include <cstring>
#include <memory>

#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core::testing {

class igScribbledTestPool final : public igMemoryPool {
 public:
  // Active and registered (objects made in it find it by address).
  static igScribbledTestPool* create(unsigned int size) {
    auto* pool = new (std::size_t{0}) igScribbledTestPool();
    pool->resetToDefaults();
    pool->setName("Scribbled");
    pool->_buffer = std::make_unique<unsigned long long[]>((size + 7) / 8);
    pool->setRawMemoryForPool(pool->_buffer.get(), size, false);
    igMemoryPool::registerPool(pool);
    pool->activate();
    return pool;
  }
  static void destroy(igScribbledTestPool* pool) {
    igMemoryPool::unregisterPool(pool);
    delete pool;
  }

  void* malloc(unsigned int size) override {
    const unsigned int length = (size + 15) & ~7u;
    if (_used + length > _fixedSize) return nullptr;
    char* block = static_cast<char*>(_rawMemory) + _used;
    _used += length;
    std::memcpy(block, &size, sizeof size);
    std::memset(block + 8, 0, size);
    return block + 8;
  }
  void* mallocAligned(unsigned int size, unsigned int) override { return malloc(size); }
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
    if (ptr) std::memset(ptr, 0xFD, getSize(ptr));
  }
  bool isGetSizeSupported() override { return true; }
  unsigned int getSize(void* ptr) override {
    unsigned int size = 0;
    if (ptr) std::memcpy(&size, static_cast<char*>(ptr) - 8, sizeof size);
    return size;
  }

 private:
  igScribbledTestPool() = default;

  std::unique_ptr<unsigned long long[]> _buffer;
  unsigned int _used = 0;
};

}  // namespace Gap::Core::testing
