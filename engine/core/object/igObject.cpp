/*
 * Gives engine objects their starting header, default virtual hooks and memory calls that follow
 * the object's own pool. Construction sets the count to one and may record a pool index;
 * getMemoryPool later turns that index back into a pool for the pool calls. Memory for the objects
 * themselves comes from the free functions at the end, which fall back to the C library when no
 * pool serves.
 */
#include "engine/core/object/igObject.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"

namespace Gap::Core {

igMetaObject* igObject::_Meta = nullptr;

namespace {

bool coreRunning() {
  const igCoreState* state = igCoreState::getInstance();
  return state && state->_running;
}

}  // namespace

igObject::igObject() : _header(1) {}

igObject::igObject(PoolAware) : _header(1) { setMemPoolIndex(findPoolIndexForMemory(this)); }

// The copy starts its own life: a source with count 3 still gives count 1. Only the flag bit is
// carried over, and the pool index comes from the new object's address.
igObject::igObject(const igObject& other) : _header(1 | (other._header & kFlagBit)) {
  setMemPoolIndex(findPoolIndexForMemory(this));
}

// Answers 0 both before the Core runs and for memory no pool owns, so 0 alone does not prove that
// a pool owns the block.
int igObject::findPoolIndexForMemory(void* base) {
  if (!coreRunning()) return 0;
  igMemoryPool* pool = igFindPoolOfPointer(base);
  return pool ? pool->getPoolIndex() : 0;
}

void igObject::destroyWithoutMeta() {}
void igObject::userConstruct(bool) {}
void igObject::userDestruct() {}
void igObject::userDeepCopy(igObject*) {}
void igObject::userShallowCopy(igObject*) {}
// Answers 1 because isAlikeDeep asks this hook only after the fields have compared alike.
int igObject::userIsAlikeDeep(igObject*) { return 1; }
int igObject::userIsAlikeShallow(igObject*) { return 1; }
void igObject::userInitialize(bool) {}
void igObject::userRelease() {}
void igObject::userReset(bool) {}
void igObject::userPreWrite() {}
void igObject::userPrepareWrite() {}
void igObject::userPostRead() {}
void igObject::userResolve() {}
void igObject::trimMemory() {}
void igObject::userSetWriteProxy(igMetaObject*) {}
void igObject::userReadMemory(igMetaObject*) {}
// createCopy works through the class's meta object: igObjectCopy.cpp.
igMetaObject* igObject::getMeta() { return _Meta; }

// internalRelease, getMemoryBase, getClassName, isOfType, dump, forEachField
// and resetFields work through the class's meta object: igObjectMeta.cpp.

igMemoryPool* igObject::getMemoryPool() {
  const int index = getMemPoolIndex();
  if (index == kMemPoolIndexByAddress) return igFindPoolOfPointer(getMemoryBase());
  return igMemoryPool::getPoolByIndex(index);
}

void* igObject::poolMalloc(unsigned int size) {
  igMemoryPool* pool = getMemoryPool();
  return pool ? pool->malloc(size) : nullptr;
}

void* igObject::poolMallocAligned(unsigned int size, unsigned short alignment) {
  igMemoryPool* pool = getMemoryPool();
  return pool ? pool->mallocAligned(size, alignment) : nullptr;
}

void* igObject::poolCalloc(unsigned int count, unsigned int size) {
  igMemoryPool* pool = getMemoryPool();
  return pool ? pool->calloc(count, size) : nullptr;
}

void* igObject::poolRealloc(void* block, unsigned int size) {
  igMemoryPool* pool = getMemoryPool();
  return pool ? pool->realloc(block, size) : nullptr;
}

void* igObject::poolReallocAligned(void* block, unsigned int size, unsigned short alignment) {
  igMemoryPool* pool = getMemoryPool();
  return pool ? pool->reallocAligned(block, size, alignment) : nullptr;
}

// The block goes to this object's pool without a lookup of its owner, so it has to come from the
// same object's pool calls.
void igObject::poolFree(void* block) {
  if (!block) return;
  igMemoryPool* pool = getMemoryPool();
  if (pool) pool->free(block);
}

char* igObject::poolStrdup(const char* text) {
  // Counts the terminator, so "abc" takes 4 bytes. The text must not be null.
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(poolMalloc(static_cast<unsigned int>(size)));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

void igObject::operator delete(void* block) { igFreeObjectMemory(block); }

// Size 40 with prefix 16 asks for 56 bytes and answers the address 16 bytes in. The C library can
// only free the block's start, so a caller has to take the prefix off again.
void* igMallocObjectMemory(unsigned int size, unsigned int prefix, igMemoryPool* pool) {
  if (!pool) pool = igGetMemoryPool(kIGMemoryPoolHandleBootstrap);
  void* block = pool ? pool->malloc(size + prefix) : std::malloc(size + prefix);
  return block ? static_cast<char*>(block) + prefix : nullptr;
}

void* igMallocObjectMemory(unsigned int size, unsigned int prefix) {
  return igMallocObjectMemory(size, prefix, nullptr);
}

void igFreeObjectMemory(void* block) {
  if (!block) return;
  // The owner is found by address, not from the header, because operator delete runs after the
  // object has been destroyed.
  if (igMemoryPool* owner = igFindPoolOfPointer(block))
    owner->free(block);
  else
    std::free(block);
}

}  // namespace Gap::Core
