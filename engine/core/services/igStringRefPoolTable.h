// The pool's sorted table of pooled texts, searched by a binary search whose
// step is the largest power of two not above the number of slots in use.
//
// A released text leaves a gap in its slot instead of moving every later
// entry, so that releasing costs the same whatever the pool's size. A gap
// (bit 0 set) names a slot to its left; following those names, each
// shortened on the way, leads to the nearest text left of the gap, or to
// none. The gap sorts just above that text, so the slots stay in order and
// the search steps over gaps. An intern fills the gap in front of its place,
// or moves entries only up to the nearest gap; the table is packed again once
// gaps outnumber texts, and when it empties.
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
  // The entry holding an equal text, or null; `index` receives its slot, or
  // the slot in front of which the text would be inserted.
  igStringRefHeader* find(const char* text, uint32_t* index);
  // Answers false when the entry array cannot grow.
  bool insertAt(uint32_t index, igStringRefHeader* header);
  // Leaves a gap in the slot `index`, which holds a text.
  void removeAt(uint32_t index);
  void remove(igStringRefHeader* header);
  // An emptied container: the first one is kept as a spare, later ones freed.
  void releaseContainer(igStringRefPoolContainer* container);

  igStringRefPool* pool;
  // Pooled texts (slots in use minus gaps).
  uint32_t count;
  // The largest power of two not above `count`.
  uint32_t searchStep;
  uint32_t capacity;
  // `slots` entries in ascending strcmp order, texts and gaps; the first
  // `count` of them when there are no gaps.
  igStringRefHeader** entries;
  int32_t spareContainers;
  uint32_t slots;

 private:
  const char* add(const char* text, uint32_t bytes, uint32_t index);
  // The slot of the nearest text left of the gap at `slot`, or -1; shortens
  // the gaps' names on the way.
  int32_t resolveGap(uint32_t slot);
  // Drops every gap.
  void pack();
};

}  // namespace Gap::Core
