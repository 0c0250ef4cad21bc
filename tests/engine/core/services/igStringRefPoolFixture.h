// Test set-up of the string pool: a pool context whose "String" and "System"
// slots hold heap-backed pools that count their live blocks, and a private
// string pool per test, so that container and table state starts from
// construction.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core::testing {

// Blocks straight from the C library (so that the address sanitizer sees
// every misuse), with an optional limit on the bytes outstanding.
class igHeapTestMemoryPool final : public igMemoryPool {
 public:
  static igHeapTestMemoryPool* create(const char* name) {
    auto* pool = new (std::size_t{0}) igHeapTestMemoryPool();
    pool->resetToDefaults();
    pool->setName(name);
    return pool;
  }

  void* malloc(unsigned int size) override {
    std::lock_guard<std::mutex> guard(_mutex);
    if (limit && outstanding + size > limit) return nullptr;
    void* block = std::malloc(size ? size : 1);
    _blocks[block] = size;
    outstanding += size;
    return block;
  }
  void* mallocAligned(unsigned int size, unsigned int) override { return malloc(size); }
  void* calloc(unsigned int count, unsigned int size) override { return malloc(count * size); }
  void* callocAligned(unsigned int count, unsigned int size, unsigned int) override { return malloc(count * size); }
  void* realloc(void* ptr, unsigned int size) override {
    if (!ptr) return malloc(size);
    std::lock_guard<std::mutex> guard(_mutex);
    const unsigned int old = _blocks.at(ptr);
    if (limit && outstanding - old + size > limit) return nullptr;
    void* block = std::realloc(ptr, size);
    _blocks.erase(ptr);
    _blocks[block] = size;
    outstanding = outstanding - old + size;
    return block;
  }
  void* reallocAligned(void* ptr, unsigned int size, unsigned int) override { return realloc(ptr, size); }
  int mallocMultiple(int, const unsigned int*, void**) override { return 1; }
  int mallocMultipleAligned(int, const unsigned int*, void**, const unsigned int*) override { return 1; }
  void freeMultiple(int, void**) override {}
  void free(void* ptr) override {
    if (!ptr) return;
    std::lock_guard<std::mutex> guard(_mutex);
    outstanding -= _blocks.at(ptr);
    _blocks.erase(ptr);
    std::free(ptr);
  }

  size_t liveBlocks() {
    std::lock_guard<std::mutex> guard(_mutex);
    return _blocks.size();
  }

  unsigned int limit = 0;  // 0: none
  unsigned int outstanding = 0;

 private:
  igHeapTestMemoryPool() = default;

  std::mutex _mutex;
  std::map<void*, unsigned int> _blocks;
};

// One context for every string-pool test, kept for the whole run and pushed
// only while a test runs (the stack's reference comes and goes; the creation
// reference stays).
struct igStringTestContext {
  static igStringTestContext& get() {
    static igStringTestContext instance;
    return instance;
  }

  igMemoryPoolContext* context = new igMemoryPoolContext;
  igHeapTestMemoryPool* stringPool = igHeapTestMemoryPool::create("String");
  igHeapTestMemoryPool* systemPool = igHeapTestMemoryPool::create("System");

 private:
  igStringTestContext() {
    context->setMemoryPool(kIGMemoryPoolHandleString, stringPool);
    context->setMemoryPool(kIGMemoryPoolHandleSystem, systemPool);
  }
};

}  // namespace Gap::Core::testing

namespace Gap::Core {

class igStringRefPoolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    igMemoryPoolContext::push(testContext.context);
    testContext.stringPool->limit = 0;
    renewPool();
  }
  void TearDown() override {
    delete pool;
    pool = nullptr;
    igMemoryPoolContext::pop();
  }

  void renewPool() {
    delete pool;
    pool = new igStringRefPool;
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(pool->table, nullptr);
  }
  igStringRef intern(const char* text) {
    igStringRef ref;
    ref.adopt(pool->intern(text));
    return ref;
  }

  testing::igStringTestContext& testContext = testing::igStringTestContext::get();
  igStringRefPool* pool = nullptr;
};

}  // namespace Gap::Core
