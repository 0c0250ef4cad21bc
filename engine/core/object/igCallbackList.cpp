/*
 * Keeps a bare array of function pointers that are called in the order they were appended. The
 * record is raw pool memory with no constructor run, so create sets each field and destroy has to
 * be called by hand.
 */
#include "engine/core/object/igCallbackList.h"

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"

namespace Gap::Core {

namespace {

igMemoryPool* metaDataPool() { return igGetMemoryPool(kIGMemoryPoolHandleMetaData); }

}  // namespace

igCallbackList* igCallbackList::create() {
  igMemoryPool* pool = metaDataPool();
  auto* list = static_cast<igCallbackList*>(pool ? pool->malloc(sizeof(igCallbackList)) : nullptr);
  if (!list) return nullptr;
  list->_functions = nullptr;
  list->_count = 0;
  list->_capacity = 0;
  return list;
}

void igCallbackList::destroy(bool freeRecord) {
  igMemoryPool* pool = metaDataPool();
  if (_functions) pool->free(_functions);
  _functions = nullptr;
  _count = 0;
  _capacity = 0;
  if (freeRecord) pool->free(this);
}

bool igCallbackList::append(Function function) {
  // A new list has count and capacity 0 and so counts as full; capacities then run 4, 6, 9, 13.
  if (_count == _capacity) {
    // Grows by half (4 first), so that a long list costs few copies.
    const int capacity = _capacity ? _capacity + _capacity / 2 : 4;
    igMemoryPool* pool = metaDataPool();
    auto* grown = static_cast<Function*>(
        _functions ? pool->realloc(_functions, capacity * sizeof(Function)) : pool->malloc(capacity * sizeof(Function)));
    if (!grown) return false;
    _functions = grown;
    _capacity = capacity;
  }
  _functions[_count++] = function;
  return true;
}

void igCallbackList::runAll() const {
  // The count is read on each pass, so a function appended by a running callback is still called.
  for (int i = 0; i < _count; ++i) _functions[i]();
}

}  // namespace Gap::Core
