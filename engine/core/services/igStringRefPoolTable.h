// The pool's sorted table of pooled texts, searched by a binary search whose
// step is the largest power of two not above the count.
#pragma once

#include <cstdint>

namespace Gap::Core {

class igStringRefPool;
class igStringRefPoolContainer;
struct igStringRefHeader;

class igStringRefPoolTable {
 public:
  // The longest text whose block (header, text, zero byte, rounded to words)
  // fits the 16-bit word counts of a container's free list.
  static constexpr uint32_t kMaxBlockWords = 0xFFFF;
  static constexpr uint32_t kMaxTextLength = kMaxBlockWords * 4 - 8 - 1;

  // Made in the pool's memory pool with `capacity` entries; null when the
  // memory pool cannot supply the table or its entries.
  static igStringRefPoolTable* create(igStringRefPool* pool, uint32_t capacity);
  static void destroy(igStringRefPoolTable* table);

  // See igStringRefPool::intern; takes the pool's lock.
  const char* intern(const char* text);

  // The following expect the pool's lock to be held.
  // The entry holding an equal text, or null; `index` receives its position,
  // or where the text would be inserted.
  igStringRefHeader* find(const char* text, uint32_t* index) const;
  // Answers false when the entry array cannot grow.
  bool insertAt(uint32_t index, igStringRefHeader* header);
  void removeAt(uint32_t index);
  void remove(igStringRefHeader* header);
  // An emptied container: the first one is kept as a spare, later ones freed.
  void releaseContainer(igStringRefPoolContainer* container);

  igStringRefPool* pool;
  uint32_t count;
  uint32_t searchStep;
  uint32_t capacity;
  igStringRefHeader** entries;
  int32_t spareContainers;

 private:
  const char* add(const char* text, uint32_t bytes, uint32_t index);
};

}  // namespace Gap::Core
