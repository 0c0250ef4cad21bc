#include "engine/core/services/igStringRefPoolTable.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefHeader.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolContainer.h"

namespace Gap::Core {

namespace {

// A gap's word: bit 0 set (headers are word aligned), above it the slot it
// names plus one, 0 naming none.
bool isPoolTableGap(const igStringRefHeader* entry) { return (reinterpret_cast<uintptr_t>(entry) & 1u) != 0; }

uint32_t getPoolTableGapLink(const igStringRefHeader* entry) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry) >> 1);
}

igStringRefHeader* makePoolTableGap(uint32_t link) {
  return reinterpret_cast<igStringRefHeader*>((static_cast<uintptr_t>(link) << 1) | 1u);
}

}  // namespace

igStringRefPoolTable* igStringRefPoolTable::create(igStringRefPool* pool, uint32_t capacity) {
  igMemoryPool* memoryPool = pool->memoryPool;
  void* memory = memoryPool->malloc(sizeof(igStringRefPoolTable));
  if (!memory) return nullptr;
  auto* entries = static_cast<igStringRefHeader**>(memoryPool->malloc(capacity * sizeof(igStringRefHeader*)));
  if (!entries) {
    memoryPool->free(memory);
    return nullptr;
  }
  return new (memory) igStringRefPoolTable{pool, 0, 0, capacity, entries, 0, 0};
}

void igStringRefPoolTable::destroy(igStringRefPoolTable* table) {
  igMemoryPool* memoryPool = table->pool->memoryPool;
  memoryPool->free(table->entries);
  memoryPool->free(table);
}

const char* igStringRefPoolTable::intern(const char* text) {
  const size_t length = std::strlen(text);
  if (length > kMaxTextLength) {
    igReportError("A text of %u characters is too long for the string pool (at most %u)", static_cast<unsigned>(length),
                  static_cast<unsigned>(kMaxTextLength));
    return nullptr;
  }
  igStringRefPool::lock();
  uint32_t index;
  const char* result;
  if (igStringRefHeader* found = find(text, &index)) {
    igStringRef::retainHeader(found);
    result = found->getText();
  } else {
    result = add(text, static_cast<uint32_t>(length) + 1, index);
  }
  igStringRefPool::unlock();
  return result;
}

const char* igStringRefPoolTable::add(const char* text, uint32_t bytes, uint32_t index) {
  // The chain is empty when its last container emptied after the spare was
  // taken; the pool then starts a new one.
  if (!pool->firstContainer) pool->firstContainer = igStringRefPoolContainer::create(this, pool->containerSize);
  if (!pool->firstContainer) return nullptr;
  igStringRefHeader* header = pool->firstContainer->allocate(bytes);
  if (!header) return nullptr;
  std::memcpy(header->getText(), text, bytes);
  header->refCount = 1;
  if (!insertAt(index, header)) {
    igStringRefPoolContainer* container = header->container;
    container->freeBlock(reinterpret_cast<uint8_t*>(header), bytes + sizeof(igStringRefHeader));
    if (container->isEmpty) releaseContainer(container);
    return nullptr;
  }
  return header->getText();
}

igStringRefHeader* igStringRefPoolTable::find(const char* text, uint32_t* index) {
  uint32_t base = 0;
  for (uint32_t step = std::bit_floor(slots); step > 0; step /= 2) {
    const uint32_t probe = base + step;
    if (probe > slots) continue;
    // Both texts the next step may compare are fetched while this one is.
    const uint32_t half = step / 2;
    if (half) {
      __builtin_prefetch(entries[base + half - 1]);
      if (probe + half <= slots) __builtin_prefetch(entries[probe + half - 1]);
    }
    uint32_t at = probe - 1;
    if (isPoolTableGap(entries[at])) {
      // The gap sorts just above the text it leads to (below every text when
      // it leads to none): an equal text is that one, a greater one lies to
      // the right.
      const int32_t left = resolveGap(at);
      if (left < 0) {
        base = probe;
        continue;
      }
      at = static_cast<uint32_t>(left);
    }
    const int order = std::strcmp(text, entries[at]->getText());
    if (order == 0) {
      *index = at;
      return entries[at];
    }
    if (order > 0) base = probe;
  }
  *index = base;
  return nullptr;
}

int32_t igStringRefPoolTable::resolveGap(uint32_t slot) {
  // Every slot between a gap and the slot it names is a gap as well, so the
  // walk ends at the nearest text to the left.
  uint32_t target = getPoolTableGapLink(entries[slot]);
  while (target && isPoolTableGap(entries[target - 1])) target = getPoolTableGapLink(entries[target - 1]);
  for (uint32_t at = slot;;) {
    const uint32_t link = getPoolTableGapLink(entries[at]);
    if (link == target) break;
    entries[at] = makePoolTableGap(target);
    at = link - 1;
  }
  return static_cast<int32_t>(target) - 1;
}

bool igStringRefPoolTable::insertAt(uint32_t index, igStringRefHeader* header) {
  if (index > 0 && isPoolTableGap(entries[index - 1])) {
    // The gap in front is the last of its run (the search places a text
    // after every gap below it), so no other gap names it.
    entries[index - 1] = header;
  } else if (slots == count) {
    if (count == capacity) {
      void* grown = pool->memoryPool->realloc(entries, 2 * capacity * sizeof(igStringRefHeader*));
      if (!grown) return false;
      entries = static_cast<igStringRefHeader**>(grown);
      capacity *= 2;
    }
    std::memmove(entries + index + 1, entries + index, (slots - index) * sizeof(igStringRefHeader*));
    entries[index] = header;
    ++slots;
  } else {
    uint32_t gapEnd = index;
    while (gapEnd > 0 && !isPoolTableGap(entries[gapEnd - 1])) --gapEnd;
    if (gapEnd > 0) {
      // The texts between the nearest gap on the left and the place move
      // down over it; no gap names any of them.
      const uint32_t gap = gapEnd - 1;
      std::memmove(entries + gap, entries + gap + 1, (index - 1 - gap) * sizeof(igStringRefHeader*));
      entries[index - 1] = header;
    } else {
      // Every gap lies at or after the place: the tail is packed behind the
      // new text, which needs one of its gaps.
      igStringRefHeader* carried = header;
      uint32_t write = index;
      for (uint32_t read = index; read < slots; ++read) {
        igStringRefHeader* entry = entries[read];
        if (isPoolTableGap(entry)) continue;
        entries[write++] = carried;
        carried = entry;
      }
      entries[write++] = carried;
      slots = write;
    }
  }
  ++count;
  if (count >= 2 * searchStep) searchStep = searchStep ? 2 * searchStep : 1;
  return true;
}

void igStringRefPoolTable::removeAt(uint32_t index) {
  entries[index] = makePoolTableGap(index);
  --count;
  if (count < searchStep) searchStep /= 2;
  while (slots > 0 && isPoolTableGap(entries[slots - 1])) --slots;
  if (slots - count > count) pack();
}

void igStringRefPoolTable::pack() {
  uint32_t write = 0;
  for (uint32_t read = 0; read < slots; ++read) {
    if (!isPoolTableGap(entries[read])) entries[write++] = entries[read];
  }
  slots = write;
}

void igStringRefPoolTable::remove(igStringRefHeader* header) {
  uint32_t index;
  if (find(header->getText(), &index) == header) removeAt(index);
}

void igStringRefPoolTable::releaseContainer(igStringRefPoolContainer* container) {
  if (spareContainers <= 0) {
    spareContainers = 1;
    return;
  }
  if (container == pool->firstContainer) {
    pool->firstContainer = container->next;
    if (container->next) container->next->previous = nullptr;
  } else {
    container->previous->next = container->next;
    if (container->next) container->next->previous = container->previous;
  }
  igStringRefPoolContainer::destroy(container);
}

}  // namespace Gap::Core
