#include "engine/core/services/igStringRefPoolTable.h"

#include <cstring>
#include <new>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringRef.h"
#include "engine/core/services/igStringRefHeader.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringRefPoolContainer.h"

namespace Gap::Core {

igStringRefPoolTable* igStringRefPoolTable::create(igStringRefPool* pool, uint32_t capacity) {
  igMemoryPool* memoryPool = pool->memoryPool;
  void* memory = memoryPool->malloc(sizeof(igStringRefPoolTable));
  if (!memory) return nullptr;
  auto* entries = static_cast<igStringRefHeader**>(memoryPool->malloc(capacity * sizeof(igStringRefHeader*)));
  if (!entries) {
    memoryPool->free(memory);
    return nullptr;
  }
  return new (memory) igStringRefPoolTable{pool, 0, 0, capacity, entries, 0};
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

igStringRefHeader* igStringRefPoolTable::find(const char* text, uint32_t* index) const {
  uint32_t base = 0;
  for (uint32_t step = searchStep; step > 0; step /= 2) {
    const uint32_t probe = base + step;
    if (probe > count) continue;
    const int order = std::strcmp(text, entries[probe - 1]->getText());
    if (order == 0) {
      *index = probe - 1;
      return entries[probe - 1];
    }
    if (order > 0) base = probe;
  }
  *index = base;
  return nullptr;
}

bool igStringRefPoolTable::insertAt(uint32_t index, igStringRefHeader* header) {
  if (count == capacity) {
    void* grown = pool->memoryPool->realloc(entries, 2 * capacity * sizeof(igStringRefHeader*));
    if (!grown) return false;
    entries = static_cast<igStringRefHeader**>(grown);
    capacity *= 2;
  }
  std::memmove(entries + index + 1, entries + index, (count - index) * sizeof(igStringRefHeader*));
  entries[index] = header;
  ++count;
  if (count >= 2 * searchStep) searchStep = searchStep ? 2 * searchStep : 1;
  return true;
}

void igStringRefPoolTable::removeAt(uint32_t index) {
  std::memmove(entries + index, entries + index + 1, (count - index - 1) * sizeof(igStringRefHeader*));
  --count;
  if (count < searchStep) searchStep /= 2;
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
