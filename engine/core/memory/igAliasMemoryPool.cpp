/*
 * Forwards memory requests to a target pool and remembers which blocks went through the alias.
 * Single-block requests meet in operate, which takes the lock and branches to releaseBlock or
 * allocateOrResize; batch and system requests go to the target without it. Both routes use resolve
 * to pick the chain member for the current context, which may adopt a target or make a sibling.
 * Ownership is kept by the target when it can reassign blocks, otherwise in the memory dictionary.
 * Counted operations copy their counters across the chain. makeSibling leaves a sibling's target
 * reference uncounted, so teardown must tell siblings apart before it clears the links.
 */
#include "engine/core/memory/igAliasMemoryPool.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

// Files name alias pools as plain pools.
void setupAliasMemoryPoolAttributes() { igAliasMemoryPool::_Meta->_writeProxy = &igMemoryPool::getClassMeta; }

}  // namespace

// The target (counted for a master, given back by a sibling) and the chain
// links, which never count.
IG_FIELDS(igAliasMemoryPool) = {
    IG_FIELD(igObjectRefMetaField, _aliasedMemoryPool),
    IG_FIELD(igIntMetaField, _aliasedMemoryPoolHandle).value(-1),
    IG_FIELD(igBoolMetaField, _isReassignable),
    IG_FIELD(igObjectRefMetaField, _masterLink).uncounted(),
    IG_FIELD(igObjectRefMetaField, _siblingLink).uncounted(),
};

IG_DEFINE_META_BLOCK(igAliasMemoryPool, igMemoryPool, .fields = &igAliasMemoryPool::_fields,
                     .fieldSetup = &setupAliasMemoryPoolAttributes, .libraryGuard = &igCoreLibraryGuard)

// ---------------------------------------------------------------- objects

igAliasMemoryPool* igAliasMemoryPool::instantiateFromPool(igMemoryPool* pool) {
  // registerClass comes first so that _Meta is ready to be passed to createInstance.
  if (igIsCoreRunning()) {
    registerClass();
    return static_cast<igAliasMemoryPool*>(igMetaObject::createInstance(_Meta, pool));
  }
  // Before the Core runs, as the pool builder makes its first pools.
  void* memory = igMallocObjectMemory(sizeof(igAliasMemoryPool), 0, pool);
  if (!memory) return nullptr;
  auto* alias = ::new (memory) igAliasMemoryPool();
  // The order matters: resetToDefaults clears _masterLink, and userReset then points it at the
  // alias itself, so a new alias starts as the master of a chain of one. The pool index stored
  // between them is that of the pool that supplied the memory, or 0 for a null pool.
  alias->resetToDefaults();
  alias->setMemPoolIndex(pool ? pool->getPoolIndex() : 0);
  alias->userReset(true);
  alias->userInitialize(false);
  return alias;
}

// A sibling's target reference is not counted, so only a master (or an alias
// without chain) gives one back.
void igAliasMemoryPool::tearDown() {
  // Read before unlinkChain, which clears _masterLink. After that a sibling looks like an alias
  // without a chain, and its uncounted target reference would be released.
  const bool counted = !isSibling();
  unlinkChain();
  cleanup();
  // The field is cleared before the release, so nothing that runs because of the release can reach
  // the target through this alias.
  igMemoryPool* target = _aliasedMemoryPool;
  _aliasedMemoryPool = nullptr;
  if (counted) igObject::releaseIfSet(target);
}

void igAliasMemoryPool::userDestruct() { tearDown(); }

// Detaches the chain and the target first, while the alias's own fields are still intact.
void igAliasMemoryPool::destroyWithoutMeta() {
  tearDown();
  igMemoryPool::destroyWithoutMeta();
}

// An alias never feeds the global counters: its target does.
void igAliasMemoryPool::userReset(bool fresh) {
  // The base call comes first, so the value set here for _updateGlobalStatistics is the one that
  // lasts.
  igMemoryPool::userReset(fresh);
  _updateGlobalStatistics = false;
  _masterLink = this;
}

void igAliasMemoryPool::resetToDefaults() {
  igMemoryPool::resetToDefaults();
  _updateGlobalStatistics = false;
  // Must run while _masterLink still tells a sibling from a master: with the link already null, a
  // sibling would release a reference it did not count.
  dropTarget();
  _aliasedMemoryPoolHandle = -1;
  _isReassignable = false;
  _masterLink = nullptr;
  _siblingLink = nullptr;
}

// ---------------------------------------------------------------- target and chain

void igAliasMemoryPool::setTarget(igMemoryPool* pool, bool counted) {
  // The new reference is taken before the old one is dropped. If the same pool is set again and
  // this alias holds its last reference, the count goes 1, 2, 1; the other order would reach 0 and
  // end the pool before it is stored.
  if (counted) igObject::addRefIfSet(pool);
  dropTarget();
  _aliasedMemoryPool = pool;
}

// Forgets the target and gives its reference back unless this alias is a sibling, so _masterLink
// must still be correct when this runs.
void igAliasMemoryPool::dropTarget() {
  igMemoryPool* target = _aliasedMemoryPool;
  _aliasedMemoryPool = nullptr;
  if (!isSibling()) igObject::releaseIfSet(target);
}

// Not a plain read: resolve may adopt a target or add a sibling to the chain. With a handle the
// answer depends on the current context, and it is null while no target has been found.
igMemoryPool* igAliasMemoryPool::getAliasedMemoryPool() {
  igAliasMemoryPool* member = resolve();
  return member ? member->_aliasedMemoryPool : nullptr;
}

// Switches to a direct target. A master's siblings stood for other pools of the old handle, so
// they are destroyed first, and the handle becomes -1 so that resolve returns this alias without a
// lookup. A null pool leaves the alias without a target, not reassignable, and with its rank
// unchanged.
void igAliasMemoryPool::setAliasedMemoryPool(igMemoryPool* pool) {
  if (isMaster()) unlinkChain();
  setTarget(pool, true);
  _aliasedMemoryPoolHandle = -1;
  _isReassignable = pool && pool->canChangeBlockPool(this);
  if (pool) computeRank();
}

int igAliasMemoryPool::getAliasedMemoryPoolHandle() { return _aliasedMemoryPoolHandle; }

// An equal handle returns early and keeps the target and chain. A new handle is only stored, and
// its pool is looked up at the next resolve, so the handle may be set before a pool stands behind
// it.
void igAliasMemoryPool::setAliasedMemoryPoolHandle(int handle) {
  if (handle == _aliasedMemoryPoolHandle) return;
  if (isMaster()) unlinkChain();
  dropTarget();
  _aliasedMemoryPoolHandle = handle;
}

// Suppose handle 5 first selects pool A: this alias adopts A and returns itself. If a later
// context maps 5 to pool B, getAliasFor finds or makes a sibling for B. When 5 means A again, the
// comparison with _aliasedMemoryPool returns this alias. The result can be a member without a
// target, so callers test both the member and its target.
igAliasMemoryPool* igAliasMemoryPool::resolve() {
  if (_aliasedMemoryPoolHandle == -1) return this;
  igMemoryPool* pool = igGetMemoryPool(_aliasedMemoryPoolHandle);
  // A handle that names this alias's own slot has nothing to forward to.
  if (!pool || pool == this) return this;
  if (!_aliasedMemoryPool) {
    // First use of the handle. The reference is counted except for a sibling, which matches what
    // dropTarget gives back later.
    setTarget(pool, !isSibling());
    _isReassignable = pool->canChangeBlockPool(this);
    if (_poolRank == kRankUnknown) computeRank();
    return this;
  }
  if (pool == _aliasedMemoryPool) {
    // canChangeBlockPool can adopt a target without ranking the alias, so the rank is made up for
    // here.
    if (_poolRank == kRankUnknown) {
      _isReassignable = pool->canChangeBlockPool(this);
      computeRank();
    }
    return this;
  }
  return getAliasFor(pool);
}

igAliasMemoryPool* igAliasMemoryPool::getAliasFor(igMemoryPool* pool) {
  if (pool == _aliasedMemoryPool) return this;
  // The walk starts at the master, so a call made on a sibling still searches the whole chain
  // before a new member is made.
  for (igAliasMemoryPool* member = chainStart(); member; member = member->_siblingLink)
    if (member != this && member->_aliasedMemoryPool == pool) return member;
  return makeSibling(pool);
}

// The new member lives in the Bootstrap pool, under this alias's name and
// handle, and starts from the chain's statistics.
igAliasMemoryPool* igAliasMemoryPool::makeSibling(igMemoryPool* pool) {
  igAliasMemoryPool* sibling = instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
  if (!sibling) return nullptr;
  sibling->setName(_poolName);
  sibling->_aliasedMemoryPoolHandle = _aliasedMemoryPoolHandle;
  // _masterLink is null after unlinkChain, so an alias that gave up its chain becomes a master
  // again before it gains a sibling.
  if (!_masterLink) _masterLink = this;
  igAliasMemoryPool* master = _masterLink;
  igAliasMemoryPool* last = master;
  while (last->_siblingLink) last = last->_siblingLink;
  last->_siblingLink = sibling;
  // Replaces the link to itself that userReset set. From here isSibling holds for the new member,
  // so dropTarget and tearDown will not release the uncounted reference taken next.
  sibling->_masterLink = master;
  sibling->setTarget(pool, false);
  sibling->_isReassignable = pool->canChangeBlockPool(sibling);
  sibling->computeRank();
  sibling->activate();
  // Copies the counters as one run of bytes, from _localAllocated up to and including
  // _localNetAllocationCountHigh. This relies on the counters lying next to each other in
  // igMemoryPool. It follows activate, so the chain's figures are the ones that remain.
  std::memcpy(&sibling->_localAllocated, &_localAllocated,
              reinterpret_cast<const char*>(&_localNetAllocationCountHigh + 1) -
                  reinterpret_cast<const char*>(&_localAllocated));
  sibling->_updateStatistics = _updateStatistics;
  sibling->_updateGlobalStatistics = _updateGlobalStatistics;
  if (_eventTracker) sibling->setEventTracker(_eventTracker);
  return sibling;
}

// An alias of an alias ranks just above it, so that it is asked first who
// owns an address.
void igAliasMemoryPool::computeRank() {
  // The inner alias is ranked first when necessary, since this rank is built on it. An alias of a
  // reassignable plain pool gets 8192, and an alias of that alias gets 8193.
  if (auto* inner = dynamic_cast<igAliasMemoryPool*>(_aliasedMemoryPool)) {
    if (inner->_poolRank == kRankUnknown) inner->computeRank();
    // An unknown rank is passed on as it is: 0xFFFF + 1 would give 65536, which no longer compares
    // equal to kRankUnknown.
    _poolRank = inner->_poolRank == kRankUnknown ? kRankUnknown : inner->_poolRank + 1;
  } else {
    _poolRank = _isReassignable ? 8192 : 16384;
  }
  // The pool order depends on the ranks, so it is renewed after each change made here.
  sortPoolsByRank();
}

void igAliasMemoryPool::destroySibling(igAliasMemoryPool* sibling) {
  // Its target reference was never counted; nothing may give it back.
  sibling->_aliasedMemoryPool = nullptr;
  // With no master link, the unlinkChain call in the sibling's teardown returns at once instead of
  // walking a chain that the caller is already changing.
  sibling->_masterLink = nullptr;
  sibling->_siblingLink = nullptr;
  while (sibling->getRefCount() > 1) sibling->release();
  // The loop above drops extra references, so this last release ends the sibling even if other
  // holders had counted it. Pointers to the sibling must not be used afterwards.
  sibling->release();
}

void igAliasMemoryPool::unlinkChain() {
  if (isMaster()) {
    igAliasMemoryPool* sibling = _siblingLink;
    _siblingLink = nullptr;
    while (sibling) {
      // Read before destroySibling, which clears the link and then gives up the object.
      igAliasMemoryPool* next = sibling->_siblingLink;
      destroySibling(sibling);
      sibling = next;
    }
    // The alias is now neither master nor sibling. isSibling is false, so its own target still
    // counts as a reference to give back.
    _masterLink = nullptr;
    return;
  }
  if (!_masterLink) return;
  // A sibling leaves by having its predecessor link past it: in the chain master, A, B, removing A
  // makes the master point to B. The master and the other siblings stay.
  for (igAliasMemoryPool* member = _masterLink; member; member = member->_siblingLink) {
    if (member->_siblingLink == this) {
      member->_siblingLink = _siblingLink;
      break;
    }
  }
  _masterLink = nullptr;
  _siblingLink = nullptr;
}

// Every member passes the call to its master's chain; the master's own
// target cannot be stood for by a sibling, so it is only forgotten.
void igAliasMemoryPool::onPoolUnregistered(igMemoryPool* pool) {
  igAliasMemoryPool* master = _masterLink;
  if (!master) return;
  // The master stays in place because the siblings link to it. With its target null, a later
  // resolve can adopt the pool that the handle selects then.
  if (master->_aliasedMemoryPool == pool) {
    master->_aliasedMemoryPool = nullptr;
    // A pool already on its way out (count 0) must not be released again.
    if (pool->getRefCount() > 0) pool->release();
    return;
  }
  // Advances only past members that stay, so after a removal it is still the predecessor of the
  // next member, even when two neighbours are removed in turn.
  igAliasMemoryPool* previous = master;
  for (igAliasMemoryPool* member = master->_siblingLink; member;) {
    igAliasMemoryPool* next = member->_siblingLink;
    if (member->_aliasedMemoryPool == pool) {
      previous->_siblingLink = next;
      destroySibling(member);
    } else {
      previous = member;
    }
    member = next;
  }
}

// Needed for blocks that were allocated under another context: their owner is the member for that
// context's pool, which may differ from the one resolve picks now.
igAliasMemoryPool* igAliasMemoryPool::memberContaining(void* block) {
  for (igAliasMemoryPool* member = chainStart(); member; member = member->_siblingLink)
    if (member->contains(block)) return member;
  return nullptr;
}

// ---------------------------------------------------------------- ownership and statistics

void igAliasMemoryPool::recordOwner(void* block) {
  // recordOwner, undoOwner and contains must take the same branch for a block. If _isReassignable
  // changed in between, the block would be looked for in the wrong place.
  if (_isReassignable) {
    _aliasedMemoryPool->changeBlockPool(block, this);
  } else {
    igAddToMemoryDictionary(block, this);
  }
}

void igAliasMemoryPool::undoOwner(void* block) {
  // Handing the block back to the target under the target's own name ends the alias's claim, since
  // contains compares the block's pool index with this alias's.
  if (_isReassignable) {
    _aliasedMemoryPool->changeBlockPool(block, _aliasedMemoryPool);
  } else {
    igRemoveFromMemoryDictionary(block, this);
  }
}

// With _updateStatistics off, nothing is counted and nothing is copied to the chain.
void igAliasMemoryPool::count(unsigned int size, bool isAllocation) {
  if (!_updateStatistics) return;
  igUpdatePoolStatistics(this, size, size, isAllocation);
  shareStatistics();
}

// All members of a chain show the same statistics.
void igAliasMemoryPool::shareStatistics() {
  if (!_masterLink) return;
  // The size covers both end fields and all that lies between them, so moving counters in
  // igMemoryPool changes what the members share.
  const size_t counters = reinterpret_cast<const char*>(&_localNetAllocationCountHigh + 1) -
                          reinterpret_cast<const char*>(&_localAllocated);
  for (igAliasMemoryPool* member = _masterLink; member; member = member->_siblingLink) {
    // The member that has just counted is the source. Copying it onto itself would also break
    // memcpy's rule against overlapping ranges.
    if (member == this) continue;
    std::memcpy(&member->_localAllocated, &_localAllocated, counters);
    member->_updateStatistics = _updateStatistics;
    member->_updateGlobalStatistics = _updateGlobalStatistics;
  }
}

// ---------------------------------------------------------------- the one routine

void* igAliasMemoryPool::memoryOperation(void* block, unsigned int size, unsigned int alignment) {
  // Here the size alone selects a free, so 0xFFFFFFFF cannot be used as an allocation size through
  // this entry; realloc and malloc pass the release flag separately.
  return operate(block, size, alignment, size == kFreeRequest, nullptr);
}

void* igAliasMemoryPool::trackedMemoryOperation(void* block, unsigned int size, unsigned int alignment,
                                                const Tracking& tracking) {
  return operate(block, size, alignment, size == kFreeRequest, &tracking);
}

// Sizes arrive as 64-bit values so that a huge reallocation is never taken
// for a free request.
void* igAliasMemoryPool::operate(void* block, uint64_t size, unsigned int alignment, bool release,
                                 const Tracking* tracking) {
  // Plain truncation would turn 0x100000000 into 0. The clamp gives 0xFFFFFFFF instead, and since
  // release is a separate flag, that value still means a very large allocation.
  const unsigned int asked = static_cast<unsigned int>(std::min<uint64_t>(size, kFreeRequest));
  if (_poolOptionFlags & kAssertOnMemoryOperation) {
    reportWarning("igArenaMemoryPool(E110): Assert-on-memory-operation is in effect and %s was requested on pool %s.",
                  release ? "a deallocation" : "an allocation", _poolName);
    // The failure handler decides: true lets the operation go on, false ends it with null before
    // the lock is taken.
    if (!handleAllocationFailure(release ? kFreeRequest : asked, kFailureOperationRefused, 0)) return nullptr;
  }
  if (!_isActive)
    reportError("A memory operation has been attempted on a pool (%s) that has not had its activate function called.",
                _poolName);
  // A missing target is reported only for handle -1. With any other handle, resolve may still find
  // a pool.
  if (!_aliasedMemoryPool && _aliasedMemoryPoolHandle == -1)
    reportError("A memory operation has been attempted on an alias pool (%s) that has not had its target pool set.",
                _poolName);
  // Each return path of releaseBlock and allocateOrResize has to unlock, because the lock is taken
  // here and not released in this method.
  lock();
  // The pool's own alignment is a minimum: a request for 4 in a pool set to 16 gets 16, while a
  // request for 64 stays 64.
  alignment = std::max(alignment, _alignment);
  return release ? releaseBlock(block, tracking) : allocateOrResize(block, asked, alignment, tracking);
}

void* igAliasMemoryPool::releaseBlock(void* block, const Tracking* tracking) {
  // Freeing null does nothing, but the lock taken in operate must still be given back.
  if (!block) {
    unlock();
    return nullptr;
  }
  // The search goes from cheap to thorough: this alias, then the member for the current context,
  // then the whole chain. A block may thus be freed under a different context than the one it was
  // allocated in.
  igAliasMemoryPool* owner = contains(block) ? this : nullptr;
  if (!owner) {
    igAliasMemoryPool* member = resolve();
    owner = member && member->contains(block) ? member : memberContaining(block);
  }
  // The lock is released before the report, so the report runs without it.
  if (!owner || !owner->_aliasedMemoryPool) {
    unlock();
    reportError("igAliasMemoryPool::free: Attempt to free user block 0x%p with the wrong pool (%d).", block,
                _poolIndex);
    return nullptr;
  }
  igMemoryPool* target = owner->_aliasedMemoryPool;
  // Must be read while the block still exists, because the statistics need the size after the
  // claim is removed.
  const unsigned int size = target->getSize(block);
  // The claim is removed before the target frees the block. Otherwise a record could remain for an
  // address that the target hands out again.
  owner->undoOwner(block);
  owner->count(size, false);
  if (tracking) {
    target->freeTracked(block, tracking->group, tracking->annotation, tracking->file, tracking->line,
                        tracking->categoryMask, tracking->depth);
  } else {
    target->free(block);
  }
  unlock();
  return nullptr;
}

void* igAliasMemoryPool::allocateOrResize(void* block, unsigned int size, unsigned int alignment,
                                          const Tracking* tracking) {
  // The sum is taken in 64 bits so that it cannot wrap. With a limit of 1000 and 900 in use, a
  // request for 200 gives 1100 and goes to the failure handler, while one for 100 gives exactly
  // 1000 and passes.
  for (int retry = 0; static_cast<uint64_t>(size) + _localNetAllocated > _maxSize; ++retry) {
    // The handler runs without the lock, so memory can be freed meanwhile. If it asks for another
    // try, the loop compares with the current net figure again and passes a higher retry number.
    unlock();
    const bool again = handleAllocationFailure(size, kFailureMaxSize, retry);
    relock();
    if (!again) {
      unlock();
      return nullptr;
    }
  }
  igAliasMemoryPool* member = resolve();
  void* result;
  if (block) {
    // The member that owns the block does the resizing, even if the current context selects
    // another pool, so the block stays with the target that allocated it.
    if (!member || !member->contains(block)) member = memberContaining(block);
    if (!member || !member->_aliasedMemoryPool) {
      unlock();
      reportError("igAliasMemoryPool::realloc: Attempt to realloc user block 0x%p with the wrong pool (%d).", block,
                  _poolIndex);
      return nullptr;
    }
    igMemoryPool* target = member->_aliasedMemoryPool;
    // Taken before the resize, after which the old block may be gone and its size can no longer be
    // asked for.
    const unsigned int oldSize = target->getSize(block);
    // The target may move the block, so the claim on the old address is dropped first. It is put
    // back if the resize fails.
    member->undoOwner(block);
    result = tracking ? target->reallocAlignedTracked(block, size, alignment, tracking->group, tracking->annotation,
                                                      tracking->file, tracking->line, tracking->categoryMask,
                                                      tracking->depth)
                      : target->reallocAligned(block, size, alignment);
    if (!result) {
      // The block is still allocated in the target: it stays this member's.
      member->recordOwner(block);
      unlock();
      return nullptr;
    }
    // A resize counts as a free and an allocation: going from 100 to 160 bytes takes 100 off here
    // and adds 160 below, a net change of 60.
    member->count(oldSize, false);
  } else {
    // Without a target the request fails with null; a handle whose pool is not found ends here.
    if (!member || !member->_aliasedMemoryPool) {
      unlock();
      return nullptr;
    }
    igMemoryPool* target = member->_aliasedMemoryPool;
    result = tracking
                 ? target->mallocAlignedTracked(size, alignment, tracking->group, tracking->annotation, tracking->file,
                                                tracking->line, tracking->categoryMask, tracking->depth)
                 : target->mallocAligned(size, alignment);
  }
  if (result) {
    // Counting comes before the owner check because a sibling made by getAliasFor copies this
    // member's counters, which should already include the block.
    member->count(size, true);
    // The target may have handed the request on to another pool.
    if (_aliasedMemoryPoolHandle != -1 && !member->_aliasedMemoryPool->contains(result)) {
      // The claim goes to the member whose target really holds the block, so that a later free is
      // sent to that pool. If no pool or member is found, the block stays with the member that
      // made the request.
      igMemoryPool* owner = igFindPoolOfPointer(result);
      igAliasMemoryPool* other = owner ? member->getAliasFor(owner) : nullptr;
      if (other) member = other;
    }
    member->recordOwner(result);
  }
  unlock();
  return result;
}

// ---------------------------------------------------------------- allocation entry points

void* igAliasMemoryPool::malloc(unsigned int size) { return operate(nullptr, size, _alignment, false, nullptr); }

void* igAliasMemoryPool::mallocAligned(unsigned int size, unsigned int alignment) {
  return operate(nullptr, size, alignment, false, nullptr);
}

void* igAliasMemoryPool::calloc(unsigned int count, unsigned int size) {
  return callocAligned(count, size, _alignment);
}

void* igAliasMemoryPool::callocAligned(unsigned int count, unsigned int size, unsigned int alignment) {
  // The product is formed in 64 bits: 65536 times 65536 is 4294967296, which would wrap to 0 in 32
  // bits. Here it exceeds 0xFFFFFFFF, and the call returns null before any allocation.
  const uint64_t n = static_cast<uint64_t>(count) * size;
  if (n > 0xFFFFFFFFu) return nullptr;
  void* block = operate(nullptr, n, alignment, false, nullptr);
  if (block && n > 0) std::memset(block, 0, static_cast<size_t>(n));
  return block;
}

// A null ptr allocates a new block. The release flag is false, so no size passed here can turn the
// call into a free.
void* igAliasMemoryPool::realloc(void* ptr, unsigned int size) {
  return operate(ptr, size, _alignment, false, nullptr);
}

void* igAliasMemoryPool::reallocAligned(void* ptr, unsigned int size, unsigned int alignment) {
  return operate(ptr, size, alignment, false, nullptr);
}

void igAliasMemoryPool::free(void* ptr) { operate(ptr, kFreeRequest, _alignment, true, nullptr); }

int igAliasMemoryPool::mallocMultiple(int count, const unsigned int* sizes, void** out) {
  igAliasMemoryPool* member = resolve();
  // The target reports success as 0. If it fails, or if there is no target, the answer is 1 and no
  // owner is recorded.
  if (!member || !member->_aliasedMemoryPool || member->_aliasedMemoryPool->mallocMultiple(count, sizes, out)) return 1;
  for (unsigned int i = 0; i < static_cast<unsigned int>(count) % 65536; ++i) member->recordOwner(out[i]);
  return 0;
}

int igAliasMemoryPool::mallocMultipleAligned(int count, const unsigned int* sizes, void** out,
                                             const unsigned int* alignments) {
  igAliasMemoryPool* member = resolve();
  if (!member || !member->_aliasedMemoryPool ||
      member->_aliasedMemoryPool->mallocMultipleAligned(count, sizes, out, alignments))
    return 1;
  for (unsigned int i = 0; i < static_cast<unsigned int>(count) % 65536; ++i) member->recordOwner(out[i]);
  return 0;
}

void igAliasMemoryPool::freeMultiple(int count, void** ptrs) {
  igAliasMemoryPool* member = resolve();
  if (!member || !member->_aliasedMemoryPool) return;
  // The claims are removed before the target takes the blocks back. They are all removed from the
  // one member that resolve gives now, so the blocks must have come through that member.
  for (int i = 0; i < count; ++i) member->undoOwner(ptrs[i]);
  member->_aliasedMemoryPool->freeMultiple(count, ptrs);
}

void* igAliasMemoryPool::mallocFromSystem(unsigned int size) {
  igAliasMemoryPool* member = resolve();
  if (!member || !member->_aliasedMemoryPool) return nullptr;
  void* block = member->_aliasedMemoryPool->mallocFromSystem(size);
  if (!block) return nullptr;
  // This path does not pass through operate, so the block is counted and claimed here, and
  // releaseBlock can later find it and take it off again.
  member->count(size, true);
  member->recordOwner(block);
  return block;
}

// ---------------------------------------------------------------- tracked variants

// Each passes the caller's annotation on to the target's tracked operation.
void* igAliasMemoryPool::mallocElementTracked(const char* group, const char* annotation, const char* file, int line,
                                              unsigned int categoryMask, int depth) {
  // Goes through the virtual trackedMemoryOperation, so a derived class's override takes effect
  // here, whereas mallocTracked calls operate directly.
  return trackedMemoryOperation(nullptr, _elementSize, _alignment,
                                {group, annotation, file, line, categoryMask, depth});
}

void* igAliasMemoryPool::mallocTracked(unsigned int size, const char* group, const char* annotation, const char* file,
                                       int line, unsigned int categoryMask, int depth) {
  // Holds only the caller's pointers and numbers and lives for the length of the call; no text is
  // copied here.
  const Tracking tracking{group, annotation, file, line, categoryMask, depth};
  return operate(nullptr, size, _alignment, false, &tracking);
}

void* igAliasMemoryPool::mallocAlignedTracked(unsigned int size, unsigned int alignment, const char* group,
                                              const char* annotation, const char* file, int line,
                                              unsigned int categoryMask, int depth) {
  const Tracking tracking{group, annotation, file, line, categoryMask, depth};
  return operate(nullptr, size, alignment, false, &tracking);
}

void* igAliasMemoryPool::trackedCalloc(unsigned int count, unsigned int size, unsigned int alignment,
                                       const Tracking& tracking) {
  const uint64_t n = static_cast<uint64_t>(count) * size;
  // Refused before operate runs, so a product too large for 32 bits neither reaches the failure
  // handler nor takes the lock.
  if (n > 0xFFFFFFFFu) return nullptr;
  void* block = operate(nullptr, n, alignment, false, &tracking);
  if (block && n > 0) std::memset(block, 0, static_cast<size_t>(n));
  return block;
}

void* igAliasMemoryPool::callocTracked(unsigned int count, unsigned int size, const char* group, const char* annotation,
                                       const char* file, int line, unsigned int categoryMask, int depth) {
  return trackedCalloc(count, size, _alignment, {group, annotation, file, line, categoryMask, depth});
}

void* igAliasMemoryPool::callocAlignedTracked(unsigned int count, unsigned int size, unsigned int alignment,
                                              const char* group, const char* annotation, const char* file, int line,
                                              unsigned int categoryMask, int depth) {
  return trackedCalloc(count, size, alignment, {group, annotation, file, line, categoryMask, depth});
}

void* igAliasMemoryPool::reallocTracked(void* ptr, unsigned int size, const char* group, const char* annotation,
                                        const char* file, int line, unsigned int categoryMask, int depth) {
  const Tracking tracking{group, annotation, file, line, categoryMask, depth};
  return operate(ptr, size, _alignment, false, &tracking);
}

void* igAliasMemoryPool::reallocAlignedTracked(void* ptr, unsigned int size, unsigned int alignment, const char* group,
                                               const char* annotation, const char* file, int line,
                                               unsigned int categoryMask, int depth) {
  const Tracking tracking{group, annotation, file, line, categoryMask, depth};
  return operate(ptr, size, alignment, false, &tracking);
}

char* igAliasMemoryPool::trackedStrdup(const char* text, unsigned int alignment, const Tracking& tracking) {
  // The length includes the closing zero, so "abc" takes 4 bytes and the copy below needs no
  // separate terminator. The text must not be null, since strlen reads it.
  const size_t length = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(operate(nullptr, length, alignment, false, &tracking));
  if (copy) std::memcpy(copy, text, length);
  return copy;
}

char* igAliasMemoryPool::strdupTracked(const char* text, const char* group, const char* annotation, const char* file,
                                       int line, unsigned int categoryMask, int depth) {
  return trackedStrdup(text, _alignment, {group, annotation, file, line, categoryMask, depth});
}

char* igAliasMemoryPool::strdupAlignedTracked(const char* text, unsigned int alignment, const char* group,
                                              const char* annotation, const char* file, int line,
                                              unsigned int categoryMask, int depth) {
  return trackedStrdup(text, alignment, {group, annotation, file, line, categoryMask, depth});
}

int igAliasMemoryPool::mallocMultipleTracked(int count, const unsigned int* sizes, void** out, const char* group,
                                             const char* annotation, const char* file, int line,
                                             unsigned int categoryMask, int depth) {
  igAliasMemoryPool* member = resolve();
  if (!member || !member->_aliasedMemoryPool ||
      member->_aliasedMemoryPool->mallocMultipleTracked(count, sizes, out, group, annotation, file, line, categoryMask,
                                                        depth))
    return 1;
  for (unsigned int i = 0; i < static_cast<unsigned int>(count) % 65536; ++i) member->recordOwner(out[i]);
  return 0;
}

int igAliasMemoryPool::mallocMultipleAlignedTracked(int count, const unsigned int* sizes, void** out,
                                                    const unsigned int* alignments, const char* group,
                                                    const char* annotation, const char* file, int line,
                                                    unsigned int categoryMask, int depth) {
  // The member is resolved once and kept, so the blocks are claimed by the same member whose
  // target allocated them.
  igAliasMemoryPool* member = resolve();
  if (!member || !member->_aliasedMemoryPool ||
      member->_aliasedMemoryPool->mallocMultipleAlignedTracked(count, sizes, out, alignments, group, annotation, file,
                                                               line, categoryMask, depth))
    return 1;
  for (unsigned int i = 0; i < static_cast<unsigned int>(count) % 65536; ++i) member->recordOwner(out[i]);
  return 0;
}

void igAliasMemoryPool::freeMultipleTracked(int count, void** ptrs, const char* group, const char* annotation,
                                            const char* file, int line, unsigned int categoryMask, int depth) {
  igAliasMemoryPool* member = resolve();
  if (!member || !member->_aliasedMemoryPool) return;
  // As in freeMultiple, the claims go before the blocks do, and they must belong to the member of
  // the current context.
  for (int i = 0; i < count; ++i) member->undoOwner(ptrs[i]);
  member->_aliasedMemoryPool->freeMultipleTracked(count, ptrs, group, annotation, file, line, categoryMask, depth);
}

void* igAliasMemoryPool::mallocFromSystemTracked(unsigned int size, const char* group, const char* annotation,
                                                 const char* file, int line, unsigned int categoryMask, int depth) {
  igAliasMemoryPool* member = resolve();
  if (!member || !member->_aliasedMemoryPool) return nullptr;
  void* block =
      member->_aliasedMemoryPool->mallocFromSystemTracked(size, group, annotation, file, line, categoryMask, depth);
  // A failed request leaves before the counters and the ownership record are touched.
  if (!block) return nullptr;
  member->count(size, true);
  member->recordOwner(block);
  return block;
}

void igAliasMemoryPool::freeTracked(void* ptr, const char* group, const char* annotation, const char* file, int line,
                                    unsigned int categoryMask, int depth) {
  const Tracking tracking{group, annotation, file, line, categoryMask, depth};
  operate(ptr, kFreeRequest, _alignment, true, &tracking);
}

void igAliasMemoryPool::libraryFreeTracked(void* ptr, const char* group, const char* annotation, const char* file,
                                           int line, unsigned int categoryMask, int depth) {
  freeTracked(ptr, group, annotation, file, line, categoryMask, depth);
}

// ---------------------------------------------------------------- queries

void* igAliasMemoryPool::getRawMemory() { return nullptr; }

int igAliasMemoryPool::setRawMemoryForPool(void*, unsigned int, bool) {
  // An alias owns no memory, so the call is refused with an error report and answers 1.
  reportError("setRawMemoryForPool not allowed on igAliasMemoryPool %s.", _poolName);
  return 1;
}

bool igAliasMemoryPool::isCorvaneMemory() { return false; }

bool igAliasMemoryPool::hasFixedCapacity() { return false; }

bool igAliasMemoryPool::isGetSizeSupported() { return true; }

// Asks this alias's own target without resolve, so a block held by a sibling has to be asked of
// that sibling. Without a target the size is 0.
unsigned int igAliasMemoryPool::getSize(void* ptr) { return _aliasedMemoryPool ? _aliasedMemoryPool->getSize(ptr) : 0; }

void igAliasMemoryPool::printStatistics(const char* title) {
  if (title && title[0]) {
    igStdOutPrintf("%s:\n", title);
    igStdOutFlush();
  }
  // Prints the target for the current context, which resolve may first have to adopt or add to the
  // chain.
  igAliasMemoryPool* member = resolve();
  igMemoryPool* target = member ? member->_aliasedMemoryPool : nullptr;
  igStdOutPrintf("    Aliased memory pool:                  %s\n", target ? target->getName() : "(null)");
  igStdOutFlush();
  // The title has already been printed above, so the base gets null.
  igMemoryPool::printStatistics(nullptr);
}

bool igAliasMemoryPool::contains(void* address) {
  // The target keeps a pool index for each block; the block is this alias's when that index equals
  // its own. Without a target the answer is false.
  if (_isReassignable) return _aliasedMemoryPool && _aliasedMemoryPool->getBlockPoolIndex(address) == _poolIndex;
  igMemoryPool* pool = this;
  // Both tests are needed: the lookup must return 0 and must leave this alias in pool. A block
  // recorded for another pool fails the second one.
  return igLookUpMemoryDictionary(address, &pool) == 0 && pool == this;
}

int igAliasMemoryPool::changeBlockPool(void* ptr, igMemoryPool* pool) {
  // The request is passed to the current context's target; 1 means that there is none.
  igAliasMemoryPool* member = resolve();
  if (!member || !member->_aliasedMemoryPool) return 1;
  return member->_aliasedMemoryPool->changeBlockPool(ptr, pool);
}

bool igAliasMemoryPool::canChangeBlockPool(igMemoryPool*) {
  // Once a target is set, the stored answer is used and the target is not asked again.
  if (_aliasedMemoryPool) return _isReassignable;
  if (_aliasedMemoryPoolHandle == -1) return false;
  igMemoryPool* pool = igGetMemoryPool(_aliasedMemoryPoolHandle);
  if (!pool || pool == this) return false;
  // Asking the question can adopt the target. The rank is not computed here; resolve does that
  // when it finds this target still unranked.
  setTarget(pool, !isSibling());
  _isReassignable = pool->canChangeBlockPool(this);
  return _isReassignable;
}

int igAliasMemoryPool::getBlockPoolIndex(void* ptr) {
  // -1 stands for no target, so no pool index can be given.
  return _aliasedMemoryPool ? _aliasedMemoryPool->getBlockPoolIndex(ptr) : -1;
}

}  // namespace Gap::Core
