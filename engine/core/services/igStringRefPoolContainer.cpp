#include "engine/core/services/igStringRefPoolContainer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/services/igStringRefHeader.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolTable.h"
#include "engine/core/services/igTextHash.h"

namespace Gap::Core {

namespace {

// The free-list halfwords live inside text storage, so they are read and
// written bytewise.
uint16_t loadHalf(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void storeHalf(uint8_t* at, uint32_t value) {
  const uint16_t half = static_cast<uint16_t>(value);
  std::memcpy(at, &half, sizeof half);
}

void setFreeSize(uint8_t* end, uint32_t words) { storeHalf(end - 2, words); }
void setFreeLink(uint8_t* end, uint32_t words) { storeHalf(end - 4, words); }
uint32_t wordsBetween(const uint8_t* low, const uint8_t* high) { return static_cast<uint32_t>(high - low) / 4; }

// What a released block holds until it merges. The smallest block (a header
// and one word) has room for it.
struct PendingBlock {
  uint8_t* next;
  uint32_t words;
};
static_assert(sizeof(PendingBlock) <= 12, "fits the smallest block");

}  // namespace

uint32_t igStringRefPoolContainer::getFreeSize(const uint8_t* end) { return loadHalf(end - 2); }
uint32_t igStringRefPoolContainer::getFreeLink(const uint8_t* end) { return loadHalf(end - 4); }

uint8_t* igStringRefPoolContainer::getNextFree(uint8_t* end) {
  const uint32_t link = getFreeLink(end);
  return link ? end + 4 * link : nullptr;
}

void igStringRefPoolContainer::markFreeEnd(const uint8_t* end, bool set) {
  const uint32_t bit = wordsBetween(data, end);
  if (set) {
    freeEnds[bit / 32] |= 1u << (bit % 32);
  } else {
    freeEnds[bit / 32] &= ~(1u << (bit % 32));
  }
}

uint8_t* igStringRefPoolContainer::lastFreeEndBelow(const uint8_t* limit) const {
  const uint32_t bit = wordsBetween(data, limit);
  if (bit == 0) return nullptr;
  uint32_t at = (bit - 1) / 32;
  uint32_t word = freeEnds[at] & (0xFFFFFFFFu >> (31 - (bit - 1) % 32));
  while (!word) {
    if (at == 0) return nullptr;
    word = freeEnds[--at];
  }
  return data + 4 * (32 * at + std::bit_width(word) - 1);
}

igStringRefPoolFreeList::operator uint8_t*() const {
  _container->settle();
  return _first;
}

igStringRefPoolContainer::igStringRefPoolContainer(igStringRefPoolTable* owner, uint32_t bytes, uint8_t* block,
                                                   uint32_t* map)
    : table(owner),
      next(nullptr),
      previous(nullptr),
      size(bytes),
      data(block),
      dataEnd(block + bytes),
      freeList(this, nullptr),
      largestFree(0),
      isEmpty(true),
      freeEnds(map),
      sequence(owner->takeSequence()),
      pending(nullptr),
      freeWords(0) {
  reset();
}

igStringRefPoolContainer* igStringRefPoolContainer::create(igStringRefPoolTable* table, uint32_t size) {
  igMemoryPool* memoryPool = table->pool->memoryPool;
  const uint32_t mapWords = size / 4 / 32 + 1;
  void* memory = memoryPool->malloc(static_cast<unsigned>(sizeof(igStringRefPoolContainer) + 4 * mapWords));
  if (!memory) return nullptr;
  auto* data = static_cast<uint8_t*>(memoryPool->malloc(size));
  if (!data) {
    memoryPool->free(memory);
    return nullptr;
  }
  auto* map = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory) + sizeof(igStringRefPoolContainer));
  return new (memory) igStringRefPoolContainer(table, size, data, map);
}

void igStringRefPoolContainer::reset() {
  std::memset(freeEnds, 0, 4 * getMapWords());
  firstFree() = dataEnd;
  setFreeSize(dataEnd, size / 4);
  setFreeLink(dataEnd, 0);
  markFreeEnd(dataEnd, true);
  freeWords = size / 4;
  largestFree = static_cast<int32_t>(size);
  pending = nullptr;
}

void igStringRefPoolContainer::destroy(igStringRefPoolContainer* container) {
  igMemoryPool* memoryPool = container->table->pool->memoryPool;
  memoryPool->free(container->data);
  memoryPool->free(container);
}

igStringRefHeader* igStringRefPoolContainer::allocate(uint32_t bytes) {
  const uint32_t need = ((bytes + 3) & ~3u) + sizeof(igStringRefHeader);
  igStringRefPoolContainer* container = this;
  uint8_t* block = nullptr;
  for (;;) {
    // A container known to lack a large enough block is skipped unwalked.
    if (container->largestFree < 0 || static_cast<uint32_t>(container->largestFree) >= need) {
      block = container->allocateFirstFit(need);
      if (block) break;
    }
    if (!container->next) break;
    container = container->next;
  }
  if (!block) {
    // A text longer than the container size gets a container of its own.
    igStringRefPoolContainer* added = create(table, std::max(size, need));
    if (!added) return nullptr;
    added->previous = container;
    container->next = added;
    container = added;
    block = container->allocateFirstFit(need);
  }
  container->isEmpty = false;
  return new (block) igStringRefHeader{container, 0};
}

uint8_t* igStringRefPoolContainer::allocateFirstFit(uint32_t need) {
  settle();
  const uint32_t words = need / 4;
  uint32_t largestWords = 0;
  uint8_t* before = nullptr;
  for (uint8_t* end = firstFree(); end; before = end, end = getNextFree(end)) {
    const uint32_t blockWords = getFreeSize(end);
    if (blockWords < words) {
      largestWords = std::max(largestWords, blockWords);
      continue;
    }
    if (blockWords == words) {
      markFreeEnd(end, false);
      const uint32_t link = getFreeLink(end);
      if (before) {
        setFreeLink(before, link ? getFreeLink(before) + link : 0);
      } else {
        firstFree() = getNextFree(end);
      }
    } else {
      // The allocation takes the low end, so the rest keeps its end address
      // and its place in the list.
      setFreeSize(end, blockWords - words);
    }
    largestFree = -1;
    freeWords -= words;
    return end - 4 * blockWords;
  }
  largestFree = static_cast<int32_t>(largestWords * 4);
  return nullptr;
}

void igStringRefPoolContainer::freeBlock(uint8_t* block, uint32_t bytes) {
  const uint32_t words = (bytes + 3) / 4;
  freeWords += words;
  if (freeWords == size / 4) {
    // The last block: nothing left to merge with.
    reset();
    isEmpty = true;
  } else {
    const PendingBlock entry{pending, words};
    std::memcpy(block, &entry, sizeof entry);
    pending = block;
    // The merged block's size is known only once merged.
    largestFree = -1;
  }
  // All free words at most can merge into one block.
  table->noteRoom(this, 4 * freeWords);
}

void igStringRefPoolContainer::settle() {
  // Merging gives the same list in any order: the runs of free words.
  while (pending) {
    PendingBlock entry;
    std::memcpy(&entry, pending, sizeof entry);
    merge(pending, entry.words);
    pending = entry.next;
  }
}

void igStringRefPoolContainer::merge(uint8_t* block, uint32_t words) {
  uint8_t* end = block + 4 * words;

  // below: the last free block under the freed one; above: the first free
  // block over it (no free block ends inside an allocated one).
  uint8_t* below = lastFreeEndBelow(end);
  uint8_t* above = below ? getNextFree(below) : firstFree();

  setFreeSize(end, words);
  markFreeEnd(end, true);
  setFreeLink(end, above ? wordsBetween(end, above) : 0);
  uint8_t* before = below;
  if (below) {
    setFreeLink(below, wordsBetween(below, end));
  } else {
    firstFree() = end;
  }

  if (below == block) {
    uint8_t* beforeBelow = lastFreeEndBelow(below);
    markFreeEnd(below, false);
    setFreeSize(end, getFreeSize(end) + getFreeSize(below));
    if (beforeBelow) {
      setFreeLink(beforeBelow, getFreeLink(beforeBelow) + getFreeLink(below));
    } else {
      firstFree() = end;
    }
    before = beforeBelow;
  }
  if (above && above - 4 * getFreeSize(above) == end) {
    markFreeEnd(end, false);
    setFreeSize(above, getFreeSize(above) + getFreeSize(end));
    if (before) {
      setFreeLink(before, getFreeLink(before) + getFreeLink(end));
    } else {
      firstFree() = above;
    }
    end = above;
  }
}

void igStringRefPoolContainer::freeString(igStringRefHeader* header) {
  // The length first: its wide reads fetch a text spanning two cache lines
  // at once. The index slot is fetched while the block goes back, which
  // overwrites the header (the index compares the header's address only).
  const char* text = header->getText();
  const uint32_t bytes = static_cast<uint32_t>(std::strlen(text)) + sizeof(igStringRefHeader) + 1;
  const uint32_t hash = igHashText(text);
  table->prefetchSlot(hash);
  freeBlock(reinterpret_cast<uint8_t*>(header), bytes);
  table->remove(header, hash);
  if (isEmpty) table->releaseContainer(this);
}

}  // namespace Gap::Core
