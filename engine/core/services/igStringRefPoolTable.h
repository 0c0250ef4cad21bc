// The pool's index of pooled texts: an open-addressing hash index (linear
// probing, at most four fifths full), so that interning, finding and
// releasing a text cost the same whatever the pool's size and never move a
// pooled text. The index has capacity + capacity / 4 + 1 slots, not a power
// of two (a text's home slot is its hash scaled to that size), so that it
// stays small and more of a large pool's probes find it in the cache.
//
// Callers that want the texts in order read `entries`, a view sorted by
// strcmp when first read after a change.
#pragma once

#include <cstdint>

namespace Gap::Core {

class igStringRefPool;
class igStringRefPoolContainer;
class igStringRefPoolTable;
struct igStringRefHeader;

// One slot of the hash index: a pooled text and its hash; no header: free.
struct igStringRefPoolSlot {
  igStringRefHeader* header;
  uint32_t hash;
};

// The pooled texts in ascending strcmp (unsigned byte) order, slots 0 to
// `slots` - 1 of the table. Reading it sorts the view again when texts came
// or went since the last read; the pool's lock must be held (or no other
// thread interning). Entries stay valid until the next intern or release.
class igStringRefPoolOrder {
 public:
  explicit igStringRefPoolOrder(igStringRefPoolTable* table) : _table(table) {}
  igStringRefHeader* operator[](uint32_t index) const;

 private:
  igStringRefPoolTable* _table;
};

class igStringRefPoolTable {
 public:
  // The longest text whose block (header, text, zero byte, rounded to words)
  // fits the 16-bit word counts of a container's free list.
  static constexpr uint32_t kMaxBlockWords = 0xFFFF;
  static constexpr uint32_t kMaxTextLength = kMaxBlockWords * 4 - 8 - 1;

  // Made in the pool's memory pool with room for `capacity` texts (a power
  // of two); null when the memory pool cannot supply the table or its index.
  static igStringRefPoolTable* create(igStringRefPool* pool, uint32_t capacity);
  static void destroy(igStringRefPoolTable* table);
  // Slots of the index for `capacity` texts: always one more than the
  // texts, so that every probe run ends at a free slot.
  static uint32_t getIndexSize(uint32_t capacity) { return capacity + capacity / 4 + 1; }

  // See igStringRefPool::intern; takes the pool's lock.
  const char* intern(const char* text);

  // The following expect the pool's lock to be held.
  // The entry holding an equal text, or null; `index` receives the slot of
  // the hash index holding it, or the free slot where it would go.
  igStringRefHeader* find(const char* text, uint32_t* index);
  // Takes a pooled text whose count reached 0 (its text hashing to `hash`)
  // out of the index.
  void remove(igStringRefHeader* header, uint32_t hash);
  // Starts fetching the slot a text of `hash` starts its probe at, so that
  // the caller's other work hides the wait.
  void prefetchSlot(uint32_t hash) const { __builtin_prefetch(&_index[getHome(hash)], 1); }
  // An emptied container: the first one is kept as a spare, later ones freed.
  void releaseContainer(igStringRefPoolContainer* container);
  // A free block of `bytes` in `container`: searches for blocks up to that
  // size start there again, or earlier.
  void noteRoom(igStringRefPoolContainer* container, uint32_t bytes);
  // The chain position of a new container.
  uint32_t takeSequence() { return _nextSequence++; }
  // The texts in order: `slots` of them (see igStringRefPoolOrder).
  igStringRefHeader* const* getOrdered();

  igStringRefPool* pool;
  // Pooled texts.
  uint32_t count;
  // The largest power of two not above `count`: the first step of a binary
  // search through the ordered view.
  uint32_t searchStep;
  // Texts the index holds before it doubles; never shrinks.
  uint32_t capacity;
  igStringRefPoolOrder entries;
  int32_t spareContainers;
  // Entries of the ordered view: `count`.
  uint32_t slots;

 private:
  igStringRefPoolTable(igStringRefPool* owner, uint32_t capacity, igStringRefHeader** block);

  const char* add(const char* text, uint32_t bytes, uint32_t hash, uint32_t index);
  // Doubles the capacity, moving the index into a new block; false when the
  // memory pool cannot supply it.
  bool grow();
  // The slot a text of `hash` starts its probe at: the hash scaled to the
  // index size, so that its high bits choose.
  uint32_t getHome(uint32_t hash) const {
    return static_cast<uint32_t>((static_cast<uint64_t>(hash) * _indexSize) >> 32);
  }
  uint32_t getNext(uint32_t slot) const { return slot + 1 == _indexSize ? 0 : slot + 1; }
  // Where a search for a block of `words` starts, so that interning does
  // not walk the full containers at the front of the chain.
  igStringRefPoolContainer* getSearchStart(uint32_t words) const;
  void noteAllocated(uint32_t words, igStringRefPoolContainer* container);
  void countChanged();

  // One block from the memory pool: the ordered view (`capacity` entries),
  // then the hash index (`_indexSize` slots).
  igStringRefHeader** _ordered;
  igStringRefPoolSlot* _index;
  uint32_t _indexSize;
  bool _orderStale;
  uint32_t _nextSequence;
  // For blocks of w words (w up to kHintedWords), no container before
  // _searchStart[w] in the chain has a free block that large; null: start at
  // the first container. The starts never fall back as w rises.
  static constexpr uint32_t kHintedWords = 64;
  igStringRefPoolContainer* _searchStart[kHintedWords + 1];
};

}  // namespace Gap::Core
