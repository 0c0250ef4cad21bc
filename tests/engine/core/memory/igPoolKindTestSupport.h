// Shared set-up of the tests of the pool kinds: the pool tables with a test
// Bootstrap pool (which holds the kinds' outside bookkeeping), pools made and
// destroyed as the pool builder does, and the reports captured in order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igReport.h"
#include "tests/engine/core/memory/igTestMemoryPool.h"

namespace Gap::Core::testing {

// Collects the reports made while it exists instead of printing them.
class igReportLog {
 public:
  igReportLog() { _previous = igSetReportHandler(&igReportLog::handle); }
  ~igReportLog() {
    igSetReportHandler(_previous);
    entries().clear();
  }
  igReportLog(const igReportLog&) = delete;
  igReportLog& operator=(const igReportLog&) = delete;

  static std::vector<std::pair<int, std::string>>& entries() {
    static std::vector<std::pair<int, std::string>> all;
    return all;
  }
  static std::vector<std::string> texts() {
    std::vector<std::string> result;
    for (const auto& entry : entries()) result.push_back(entry.second);
    return result;
  }

 private:
  static int handle(int level, const char* text) {
    entries().emplace_back(level, text);
    return 0;
  }
  igReportHandler _previous;
};

// Memory aligned as the console's allocator gives it, for raw pool ranges.
class igAlignedBuffer {
 public:
  // `misalign` bytes past a 64-byte boundary.
  igAlignedBuffer(unsigned int size, unsigned int misalign = 0)
      : _storage(std::make_unique<unsigned char[]>(size + 64 + misalign)) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(_storage.get());
    _data = reinterpret_cast<unsigned char*>(((base + 63) & ~uintptr_t{63}) + misalign);
  }
  unsigned char* data() const { return _data; }
  uintptr_t address() const { return reinterpret_cast<uintptr_t>(_data); }

 private:
  std::unique_ptr<unsigned char[]> _storage;
  unsigned char* _data;
};

// Pool tables and the pools of one test; every pool is cleaned up, taken out
// of the tables and freed at the end, as the context ends its pools.
class igPoolKindTest : public ::testing::Test {
 protected:
  igPoolKindTest() { igCoreState::createInstance(); }
  ~igPoolKindTest() override {
    for (auto it = _pools.rbegin(); it != _pools.rend(); ++it) {
      igMemoryPool* pool = *it;
      pool->userDestruct();
      igMemoryPool::unregisterPool(pool);
      igMemoryPool::operator delete(pool);
    }
  }

  // A registered pool of kind T, reset to its defaults and named.
  template <class T>
  T* makePool(const char* name = "Test") {
    auto* pool = new (std::size_t{0}) T();
    pool->resetToDefaults();
    pool->setName(name);
    igMemoryPool::registerPool(pool);
    _pools.push_back(pool);
    return pool;
  }

  igPoolTables _tables;

 private:
  std::vector<igMemoryPool*> _pools;
};

}  // namespace Gap::Core::testing
