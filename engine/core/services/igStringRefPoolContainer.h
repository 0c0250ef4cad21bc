// One data block of pooled texts. Free space is a first-fit list kept in
// ascending address order and described at the END of each free block: the
// halfword at end - 2 holds its size in 4-byte words, the halfword at end - 4
// the distance in words to the end of the next free block (0: last). A bit
// map after the container, one bit per word end, marks the free blocks' ends,
// so that a freed block finds its free neighbours without walking the list.
//
// A release does not merge its block at once: merging touches the free
// neighbours, which in a large pool are rarely in the cache. The block only
// joins a list of pending blocks, linked through the blocks themselves, and
// the pending blocks merge when the free list is next read. A container
// whose last text goes is reset to one free block without merging at all.
#pragma once

#include <cstdint>

namespace Gap::Core {

class igStringRefPoolContainer;
class igStringRefPoolTable;
struct igStringRefHeader;

// The end of a container's first free block, or null. Reading it merges the
// pending blocks first, so that readers always see the settled list.
class igStringRefPoolFreeList {
 public:
  explicit igStringRefPoolFreeList(igStringRefPoolContainer* container, uint8_t* first)
      : _container(container), _first(first) {}
  operator uint8_t*() const;

 private:
  friend class igStringRefPoolContainer;
  igStringRefPoolContainer* _container;
  uint8_t* _first;
};

class igStringRefPoolContainer {
 public:
  // A container of `size` bytes (a multiple of 4, at most 65,535 words), all
  // free, from the table's memory pool (its bit map in the container's own
  // block); null when that pool cannot supply it.
  static igStringRefPoolContainer* create(igStringRefPoolTable* table, uint32_t size);
  // Frees the data block, then the container.
  static void destroy(igStringRefPoolContainer* container);

  // Called on the container a search starts at (no container before it in
  // the chain has room): a block for `bytes` of text (with its zero byte)
  // and a header, from the first container along the chain that has room,
  // else from a new container appended to the chain. The header's container
  // is set. Null when memory runs out.
  igStringRefHeader* allocate(uint32_t bytes);
  // The low end of the first free block of at least `need` bytes, or null.
  uint8_t* allocateFirstFit(uint32_t need);
  // Returns a block to the free list, merging it with free neighbours once
  // the list is next read.
  void freeBlock(uint8_t* block, uint32_t bytes);
  // Merges the pending blocks into the free list.
  void settle();
  // A text whose count reached 0: leaves the table, its block returns to the
  // free list, and an emptied container is released. Lock held by the caller.
  void freeString(igStringRefHeader* header);

  // Free-list words at the end `end` of a free block.
  static uint32_t getFreeSize(const uint8_t* end);
  static uint32_t getFreeLink(const uint8_t* end);
  // The end of the next free block, or null.
  static uint8_t* getNextFree(uint8_t* end);

  igStringRefPoolTable* table;
  igStringRefPoolContainer* next;
  igStringRefPoolContainer* previous;
  uint32_t size;
  uint8_t* data;
  uint8_t* dataEnd;
  igStringRefPoolFreeList freeList;
  // Bytes of the largest free block, or -1: not known (walk the list).
  int32_t largestFree;
  bool isEmpty;
  // Bit i set: a free block ends at data + 4i (i from 1 to size / 4).
  uint32_t* freeEnds;
  // Rises along the chain: containers made later come later.
  uint32_t sequence;
  // The last released block not yet merged, or null; each holds the next
  // one and its size in words (see settle).
  uint8_t* pending;
  // Words free or pending.
  uint32_t freeWords;

 private:
  igStringRefPoolContainer(igStringRefPoolTable* owner, uint32_t bytes, uint8_t* block, uint32_t* map);

  uint8_t*& firstFree() { return freeList._first; }
  // Words of the bit map.
  uint32_t getMapWords() const { return size / 4 / 32 + 1; }
  // Makes the whole data block one free block.
  void reset();
  // Merges one block into the free list with its free neighbours.
  void merge(uint8_t* block, uint32_t words);
  void markFreeEnd(const uint8_t* end, bool set);
  // The end of the highest free block that ends below `limit`, or null.
  uint8_t* lastFreeEndBelow(const uint8_t* limit) const;
};

}  // namespace Gap::Core
