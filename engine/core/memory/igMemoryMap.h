// The memory map: address ranges gathered from the program, the heap and the
// pools, kept sorted by start for printing.
#pragma once

#include <cstdint>

namespace Gap::Core {

class igMemoryPool;

struct igMemoryMapEntry {
  static constexpr int kTextSize = 80;

  uint32_t start;
  uint32_t size;
  char annotation[kTextSize];
  char poolName[kTextSize];
};

class igMemoryMap {
 public:
  // Entries and the entry table come from `pool` (the C library heap when it
  // is null); room for `capacity` entries before the table grows.
  igMemoryMap(igMemoryPool* pool, int capacity);
  ~igMemoryMap();
  igMemoryMap(const igMemoryMap&) = delete;
  igMemoryMap& operator=(const igMemoryMap&) = delete;

  // Adds a zero-filled entry at its sorted position (after entries with the
  // same start); texts are cut to 79 characters. False when memory is short.
  bool add(uint32_t start, uint32_t size, const char* annotation, const char* poolName);

  int getCount() const { return _count; }
  const igMemoryMapEntry* getEntry(int index) const { return _entries[index]; }

 private:
  void* allocate(unsigned int size);
  void release(void* block);

  igMemoryPool* _pool;
  igMemoryMapEntry** _entries = nullptr;
  int _count = 0;
  int _capacity = 0;
};

}  // namespace Gap::Core
