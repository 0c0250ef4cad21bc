/*
 * Keeps tables of memory pools indexed by handle, one table per context, and a stack of contexts.
 * A lookup tries the context's own slot first, then an alias or an on-demand pool, and then goes
 * on to the next different context below it on the stack. A filled slot holds one reference to its
 * pool, so a pool shared by several slots goes away only with the last of them. The main context
 * brings itself up in createBuiltInPools; later shutdown releases the ordinary slots and
 * destroyBuiltInPools takes down the core pools, Bootstrap last. The stack, the main context and
 * the list of contexts are static, shared by all contexts.
 */
#include "engine/core/memory/igMemoryPoolContext.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContextInfo.h"
#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/__internalNonRefCountedObjectList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igCoreState.h"

namespace Gap::Core {

igMemoryPoolContext* igMemoryPoolContext::_mainContext = nullptr;
// Entries from _stackCount upward are null; pop clears the one it leaves. Each entry in use holds
// a reference to its context.
igMemoryPoolContext* igMemoryPoolContext::_stack[kMaxStackDepth] = {};
int igMemoryPoolContext::_stackCount = 0;
__internalNonRefCountedObjectList* igMemoryPoolContext::_allContexts = nullptr;
// Used by the constructor only while there is no main context; later contexts copy the main
// context's flags instead.
int igMemoryPoolContext::_defaultFlags = 0;
// Zero leaves the Bootstrap pool at its own default size, since createBuiltInPools then skips
// setPreSize.
unsigned int igMemoryPoolContext::_bootstrapPoolSize = 0;
// For this size and the three after it, zero does not mean an empty pool: it lets
// createBuiltInPool choose an alias or the shared Bootstrap pool, unless kSeparatePools is set.
unsigned int igMemoryPoolContext::_systemPoolSize = 0;
unsigned int igMemoryPoolContext::_staticPoolSize = 0;
unsigned int igMemoryPoolContext::_metaDataPoolSize = 0;
unsigned int igMemoryPoolContext::_stringPoolSize = 0;

namespace {

// The index is the handle, so the order must match the handle constants: "Bootstrap" is slot 0 and
// "Default" is slot 7. Inserting a name in the middle would shift every later handle.
const char* const kBuiltInNames[igMemoryPoolContext::kSlotCount] = {
    "Bootstrap",   "System",      "System2",       "Static",        "MetaData",  "String",   "NonTracked",
    "Default",     "Fast",        "AGP",           "VRAM",          "Auxiliary", "LongTerm", "MediumTerm",
    "ShortTerm",   "Application", "VisualContext", "ASP",           "PPFX",      "Effect",   "Statistics",
    "Level",       "World",       "Actor",         "AnimationData", "Geometry",  "Vertex",   "Image",
    "ImageObject", "Attribute",   "Node",          "Physics",       "AI",        "Audio",    "Video",
    "Temporary",   "DMA",         "Shader",        "RenderList",    "Texture",   "Clut",     "DriverData",
    "Handles",     "List",        "User0",         "User1",         "User2",     "User3",    "User4",
    "User5",       "User6",       "User7",         "User8",         "User9",     "User10",   "User11",
    "User12",      "User13",      "User14",        "User15",        "User16",    "User17",   "User18",
    "User19",      "User20",      "User21",        "User22",        "User23",    "User24",   "User25",
    "User26",      "User27",      "User28",        "User29",        "User30",    "User31",
};

// The pools that createBuiltInPools makes, after the Bootstrap pool.
constexpr int kBuiltInHandles[] = {kIGMemoryPoolHandleSystem, kIGMemoryPoolHandleStatic, kIGMemoryPoolHandleMetaData,
                                   kIGMemoryPoolHandleString};

// Shared by every qualified-name answer: each call overwrites the last text.
char qualifiedNameBuffer[68];

// Lookups descend through alias handles (resolved again in the current
// context) and through enclosing contexts. A cycle of aliases, or a context
// stacked twice with another one between, would recurse for ever; no sound
// lookup goes deeper than one step per slot in each stacked context, so past
// that the lookup answers "none". Pools are looked up from any allocating
// thread, hence one count per thread.
constexpr int kMaxLookupDepth = igMemoryPoolContext::kSlotCount * igMemoryPoolContext::kMaxStackDepth;
thread_local int lookupDepth = 0;

// Counts one level of lookup for as long as it is in scope. The destructor takes the count back on
// every return path, so an early return cannot leave the thread's depth too high.
class LookupStep {
 public:
  LookupStep() { ++lookupDepth; }
  ~LookupStep() { --lookupDepth; }
  LookupStep(const LookupStep&) = delete;
  LookupStep& operator=(const LookupStep&) = delete;
  bool tooDeep() const { return lookupDepth > kMaxLookupDepth; }
};

// strncpy adds no terminator when the text fills the space, so the last byte is set by hand. Null
// counts as empty text, and size must be at least 1.
void copyText(char* destination, const char* text, std::size_t size) {
  if (!text) text = "";
  std::strncpy(destination, text, size - 1);
  destination[size - 1] = '\0';
}

// "context.slot", cut to fit the buffer.
void joinNames(char* buffer, std::size_t size, const char* contextName, const char* slotName) {
  // The test used + 1 < size keeps one byte for the terminator. With a size of 8, "Main" and
  // "System" give "Main.Sy": seven characters and the zero. Neither name may be null.
  std::size_t used = 0;
  for (const char* part : {contextName, ".", slotName})
    for (; *part && used + 1 < size; ++part) buffer[used++] = *part;
  buffer[used] = '\0';
}

const char* qualify(const char* contextName, const char* slotName) {
  joinNames(qualifiedNameBuffer, sizeof qualifiedNameBuffer, contextName, slotName);
  return qualifiedNameBuffer;
}

// The longer prefix must be tested first because it begins with the shorter one: otherwise
// "kIGMemoryPoolHandleFast" would become "HandleFast" instead of "Fast". The result points into
// the given text, so it lives no longer than that text.
const char* stripHandlePrefix(const char* name) {
  static constexpr char kHandlePrefix[] = "kIGMemoryPoolHandle";
  static constexpr char kPoolPrefix[] = "kIGMemoryPool";
  if (std::strncmp(name, kHandlePrefix, sizeof kHandlePrefix - 1) == 0) return name + sizeof kHandlePrefix - 1;
  if (std::strncmp(name, kPoolPrefix, sizeof kPoolPrefix - 1) == 0) return name + sizeof kPoolPrefix - 1;
  return name;
}

// Without a core state there is nowhere to note the pool, and the call does nothing.
void setCoreBootstrapPool(igMemoryPool* pool) {
  if (igCoreState* state = igCoreState::getInstance()) state->_bootstrapPool = pool;
}

void setCoreSystemPool(igMemoryPool* pool) {
  if (igCoreState* state = igCoreState::getInstance()) state->_systemPool = pool;
}

// Contexts are made before the Core's pools exist.
void setupMemoryPoolContextClass() { igMemoryPoolContext::_Meta->setPoolName("Bootstrap"); }

}  // namespace

// Only the name is written to files; the slots are no fields at all.
IG_FIELDS(igMemoryPoolContext) = {
    IG_FIELD(igCharArrayMetaField, _name),
    IG_FIELD(igIntMetaField, _nextUserHandle).value(igMemoryPoolContext::kFirstUserHandle).transient(),
    IG_FIELD(igIntMetaField, _memoryPoolContextFlags).transient(),
    IG_FIELD(igObjectRefMetaField, _memoryPoolContextInfo).transient(),
};

IG_DEFINE_META(igMemoryPoolContext, igObject, .fields = &igMemoryPoolContext::_fields,
               .fieldSetup = &setupMemoryPoolContextClass, .libraryGuard = &igCoreLibraryGuard)

// ---------------------------------------------------------------- objects

igMemoryPoolContext::igMemoryPoolContext()
    : igObject(PoolAware{}),
      _nextUserHandle(kFirstUserHandle),
      _memoryPoolContextFlags(_mainContext ? _mainContext->_memoryPoolContextFlags : _defaultFlags),
      _memoryPoolContextInfo(nullptr) {
  // Fields first, then names: clearSlots empties the slot names, so restoreBuiltInNames has to
  // follow it.
  _name[0] = '\0';
  clearSlots();
  restoreBuiltInNames();
}

igMemoryPoolContext::~igMemoryPoolContext() {
  clearMemoryPoolInfos();
  // A main context destroyed directly must not stay reachable.
  if (_mainContext == this) _mainContext = nullptr;
  noteCurrentContext();
}

// Because it is noexcept, a null result makes the new expression yield null without running the
// constructor.
void* igMemoryPoolContext::operator new(std::size_t size) noexcept {
  return igMallocObjectMemory(static_cast<unsigned int>(size), 0);
}

void igMemoryPoolContext::operator delete(void* block) { igFreeObjectMemory(block); }

void igMemoryPoolContext::destroyWithoutMeta() { userDestruct(); }

// The slots give up their references before clearSlots, which merely forgets pointers; the other
// way round those references would never be dropped. Release runs from the highest handle down, so
// slot 0, Bootstrap, goes last.
void igMemoryPoolContext::userDestruct() {
  releaseSlotsDownFrom(kSlotCount - 1);
  clearMemoryPoolInfos();
  clearSlots();
}

// Contexts initialized while there is no list are not registered, and getContextByIndex will not
// find them.
void igMemoryPoolContext::userInitialize(bool) {
  if (_allContexts) _allContexts->append(this);
}

// Undoes userInitialize and drops the main context pointer if it names this context, so that
// neither outlives it.
void igMemoryPoolContext::userRelease() {
  if (_allContexts) _allContexts->remove(this);
  if (_mainContext == this) _mainContext = nullptr;
  noteCurrentContext();
}

void igMemoryPoolContext::userReset(bool) {
  clearSlots();
  restoreBuiltInNames();
}

void igMemoryPoolContext::trimMemory() {
  // The object model trims before it copies, prints or walks an object, so a
  // running context is trimmed too: its pools hold live blocks and stay. Only
  // what no block uses goes back (destruction releases the slots).
  for (int handle = 0; handle < kSlotCount; ++handle) {
    igMemoryPool* pool = _slots[handle].pool;
    bool seen = false;
    // One pool may fill many slots, as the Bootstrap pool does after createBuiltInPools. Comparing
    // with the earlier slots trims it once, at its lowest handle.
    for (int earlier = 0; earlier < handle && !seen; ++earlier) seen = _slots[earlier].pool == pool;
    if (pool && !seen && pool->_isActive) pool->trim(false);
  }
}

// Overwrites without releasing, so the caller must have released the pools or know that there are
// none. An alias of -1 means no alias; 0 would be a real handle.
void igMemoryPoolContext::clearSlots() {
  for (Slot& slot : _slots) {
    slot.pool = nullptr;
    slot.alias = -1;
    slot.name[0] = '\0';
    slot.definition = nullptr;
    slot.memoryOrigin = 0;
    slot.scopeFlags = 0;
  }
}

// Replaces custom slot names too. Pools and definitions keep the names they have.
void igMemoryPoolContext::restoreBuiltInNames() {
  for (int handle = 0; handle < kSlotCount; ++handle)
    copyText(_slots[handle].name, kBuiltInNames[handle], kSlotNameSize);
}

// The given handle is included; a negative one releases nothing.
void igMemoryPoolContext::releaseSlotsDownFrom(int handle) {
  for (; handle >= 0; --handle) releaseMemoryPool(handle);
}

void igMemoryPoolContext::setContextName(const char* text) { copyText(_name, text, kNameSize); }

const char* igMemoryPoolContext::getBuiltInName(int handle) { return isHandle(handle) ? kBuiltInNames[handle] : ""; }

// A pool that already has a name keeps it, so a pool shared by several slots is named after the
// first slot that reaches this call. The name is built in a local buffer, which leaves the last
// qualified-name answer intact.
void igMemoryPoolContext::nameUnnamedPool(igMemoryPool* pool, const char* slotName) {
  if (pool->getName()[0]) return;
  char name[kNameSize];
  joinNames(name, sizeof name, _name, slotName);
  pool->setName(name);
}

// ---------------------------------------------------------------- names and lookups

const char* igMemoryPoolContext::getQualifiedName(int handle) {
  if (!isHandle(handle)) return "";
  const Slot& slot = _slots[handle];
  // A slot counts only if it has both a name and a pool. The built-in names are there even in
  // empty slots, so the name alone would hide the enclosing context's pool.
  if (slot.name[0] && slot.pool) return qualify(_name, slot.name);
  LookupStep step;
  igMemoryPoolContext* enclosing = step.tooDeep() ? nullptr : getEnclosing(this);
  return enclosing ? enclosing->getQualifiedName(handle) : "";
}

// Only a pool in this context's own slots gets the "context.slot" form. One found further out
// comes back with its plain slot name, and one found nowhere with the pool's own name. No
// LookupStep is needed here, since getPoolName counts its own steps.
const char* igMemoryPoolContext::getQualifiedPoolName(igMemoryPool* pool) {
  if (!pool) return "";
  for (const Slot& slot : _slots)
    if (slot.pool == pool) return qualify(_name, slot.name);
  igMemoryPoolContext* enclosing = getEnclosing(this);
  return enclosing ? enclosing->getPoolName(pool) : pool->getName();
}

// The order decides: the slot's own pool wins, then its alias, then on-demand creation, then the
// enclosing context. An alias or on-demand slot settles the answer even if that is null; the
// enclosing context is not asked after it.
igMemoryPool* igMemoryPoolContext::getMemoryPool(int handle) {
  if (!isHandle(handle)) return nullptr;
  const Slot& slot = _slots[handle];
  if (slot.pool) return slot.pool;
  LookupStep step;
  if (step.tooDeep()) return nullptr;
  // The alias is looked up through the current context, which need not be this one. With
  // kAliasPools set, slot aliases are ignored and the search goes on.
  if (!(_memoryPoolContextFlags & kAliasPools) && slot.alias != -1) return igGetMemoryPool(slot.alias);
  if (slot.scopeFlags & kScopeOnDemand) {
    createOnDemandPool(handle);
    // The slot is held by reference, so this reads whatever pool the call above has just put
    // there.
    return slot.pool;
  }
  igMemoryPoolContext* enclosing = getEnclosing(this);
  return enclosing ? enclosing->getMemoryPool(handle) : nullptr;
}

igMemoryPool* igMemoryPoolContext::getMemoryPoolByName(const char* name) {
  if (igIsEmptyText(name)) return nullptr;
  // The first slot with this name decides, even if it is empty; getMemoryPool then follows its
  // alias or goes outward by handle. The enclosing contexts are searched by name only when no slot
  // here matches.
  for (int handle = 0; handle < kSlotCount; ++handle)
    if (std::strcmp(_slots[handle].name, name) == 0) return getMemoryPool(handle);
  LookupStep step;
  igMemoryPoolContext* enclosing = step.tooDeep() ? nullptr : getEnclosing(this);
  return enclosing ? enclosing->getMemoryPoolByName(name) : nullptr;
}

bool igMemoryPoolContext::hasMemoryPool(int handle) { return isHandle(handle) && _slots[handle].pool; }

// The answer -1 stands both for a bad handle and for a slot without an alias.
int igMemoryPoolContext::getAlias(int handle) { return isHandle(handle) ? _slots[handle].alias : -1; }

// Looks at this context only. An unknown name and a slot without an alias both give -1.
int igMemoryPoolContext::getAliasByName(const char* name) {
  if (igIsEmptyText(name)) return -1;
  for (const Slot& slot : _slots)
    if (std::strcmp(slot.name, name) == 0) return slot.alias;
  return -1;
}

const char* igMemoryPoolContext::getName(int handle) {
  if (!isHandle(handle)) return "";
  const Slot& slot = _slots[handle];
  // An empty slot does not answer with its built-in name; the question passes to the enclosing
  // context.
  if (slot.name[0] && slot.pool) return slot.name;
  LookupStep step;
  igMemoryPoolContext* enclosing = step.tooDeep() ? nullptr : getEnclosing(this);
  return enclosing ? enclosing->getName(handle) : "";
}

// If several slots share the pool, the lowest handle gives the name. When no context knows the
// pool, its own name is the answer.
const char* igMemoryPoolContext::getPoolName(igMemoryPool* pool) {
  if (!pool) return "";
  for (const Slot& slot : _slots)
    if (slot.pool == pool) return slot.name;
  LookupStep step;
  igMemoryPoolContext* enclosing = step.tooDeep() ? nullptr : getEnclosing(this);
  return enclosing ? enclosing->getPoolName(pool) : pool->getName();
}

// The slot keeps a copy cut to kSlotNameSize, while the definition is given the full text. The
// name of a pool already in the slot does not change.
void igMemoryPoolContext::setName(int handle, const char* name) {
  if (!isHandle(handle)) return;
  copyText(_slots[handle].name, name, kSlotNameSize);
  if (igMemoryPoolInfo* definition = _slots[handle].definition) definition->setName(name);
}

// Needs the exact slot name and goes on into the enclosing contexts, so the handle may come from a
// slot named in another context.
int igMemoryPoolContext::getHandleByName(const char* name) {
  if (igIsEmptyText(name)) return -1;
  for (int handle = 0; handle < kSlotCount; ++handle)
    if (std::strcmp(_slots[handle].name, name) == 0) return handle;
  LookupStep step;
  igMemoryPoolContext* enclosing = step.tooDeep() ? nullptr : getEnclosing(this);
  return enclosing ? enclosing->getHandleByName(name) : -1;
}

// Accepts names with the constant's prefix and stays within this context. Present slot names come
// before built-in ones: if slot 8 is renamed from "Fast" to "Quick", both "Quick" and
// "kIGMemoryPoolHandleFast" give 8, unless another slot now bears the name "Fast".
int igMemoryPoolContext::getHandleFromName(const char* name) {
  if (igIsEmptyText(name)) return -1;
  const char* slotName = stripHandlePrefix(name);
  for (int handle = 0; handle < kSlotCount; ++handle)
    if (std::strcmp(_slots[handle].name, slotName) == 0) return handle;
  for (int handle = 0; handle < kSlotCount; ++handle)
    if (std::strcmp(kBuiltInNames[handle], slotName) == 0) return handle;
  return -1;
}

// A shared pool reports the lowest handle that holds it.
int igMemoryPoolContext::getHandleOfPool(igMemoryPool* pool) {
  if (!pool) return -1;
  for (int handle = 0; handle < kSlotCount; ++handle)
    if (_slots[handle].pool == pool) return handle;
  LookupStep step;
  igMemoryPoolContext* enclosing = step.tooDeep() ? nullptr : getEnclosing(this);
  return enclosing ? enclosing->getHandleOfPool(pool) : -1;
}

// ---------------------------------------------------------------- slots

void igMemoryPoolContext::setMemoryPool(int handle, igMemoryPool* pool) {
  if (!isHandle(handle)) return;
  Slot& slot = _slots[handle];
  // Setting the same pool again must do nothing: releasing first could drop the last reference and
  // destroy the pool about to be stored.
  if (slot.pool == pool) return;
  if (slot.pool) releaseMemoryPool(handle);
  slot.pool = pool;
  if (!pool) return;
  // The slot takes its own reference; the caller keeps the one it had.
  pool->addRef();
  nameUnnamedPool(pool, slot.name);
  // Keeps the next user handle above every slot filled here. If it stands at 50, filling slot 52
  // moves it to 53, while filling slot 7 leaves it alone.
  if (handle >= _nextUserHandle) _nextUserHandle = handle + 1;
}

// The list must end with kHandleListEnd, as nothing else stops the loop. Handles out of range are
// passed over.
void igMemoryPoolContext::setMemoryPools(const int* handles, igMemoryPool* pool) {
  for (; *handles != kHandleListEnd; ++handles) setMemoryPool(*handles, pool);
}

void igMemoryPoolContext::setAlias(int handle, int target) {
  if (!isHandle(handle)) return;
  // getMemoryPool prefers a pool to an alias, so a pool left in the slot would hide the new alias.
  if (_slots[handle].pool) releaseMemoryPool(handle);
  _slots[handle].alias = target;
}

void igMemoryPoolContext::setAliases(const int* handles, int target) {
  for (; *handles != kHandleListEnd; ++handles) setAlias(*handles, target);
}

// The slot is emptied before the pool is touched, so a lookup made during the teardown no longer
// finds the leaving pool here.
void igMemoryPoolContext::releaseMemoryPool(int handle) {
  if (!isHandle(handle) || !_slots[handle].pool) return;
  Slot& slot = _slots[handle];
  igMemoryPool* pool = slot.pool;
  const uint32_t origin = slot.memoryOrigin;
  slot.pool = nullptr;
  // The origin belongs to the pool that leaves; a later pool in this slot
  // must not give memory back by it.
  slot.memoryOrigin = 0;
  // A count of 1 means that the slot holds the last reference. Otherwise other holders still use
  // the pool, and it must stay active and keep its memory.
  if (pool->getRefCount() == 1) {
    pool->deactivate();
    giveBackRawMemory(pool, origin);
  }
  // Comes last because it may destroy the pool, which the steps above still use.
  pool->release();
}

// Returns the block the pool works in to wherever the origin says it came from. With neither
// origin bit set, nothing happens here.
void igMemoryPoolContext::giveBackRawMemory(igMemoryPool* pool, uint32_t origin) {
  if (origin & kMemoryFromPool) {
    void* block = pool->getRawMemory();
    // The pool lets go of the block first, so that its own destruction does not deal with it a
    // second time.
    pool->setOwnedMemory(false);
    pool->_rawMemory = nullptr;
    pool->_fixedSize = 0;
    igMemoryPool* lender = igFindPoolOfPointer(block);
    // Freed before the lender lets go of it, so that the block still has an
    // owner when it is freed.
    igFree(block);
    if (lender) lender->release();
  } else if (origin & kMemoryFromSystem) {
    if (pool->isOwnedMemory()) {
      pool->deleteArena();
      return;
    }
    // Address and size are read before the fields are cleared; afterwards there would be nothing
    // left to hand to freePages.
    const uintptr_t raw = reinterpret_cast<uintptr_t>(pool->getRawMemory());
    const unsigned int size = pool->getFixedSize();
    pool->_rawMemory = nullptr;
    pool->_fixedSize = 0;
    if (igSystemMemory* manager = igSystemMemory::ensureInstance())
      manager->freePages(raw, static_cast<intptr_t>(size));
  }
}

// ---------------------------------------------------------------- pools of the context

void igMemoryPoolContext::setFlags(int flags) { _memoryPoolContextFlags = flags; }

void igMemoryPoolContext::activateMemoryPools() {
  for (const Slot& slot : _slots)
    if (slot.pool && !slot.pool->_isActive) slot.pool->activate();
  _memoryPoolContextFlags |= kConfigured;
}

// Pools with other holders are left running: one that sits in two slots has a count of at least 2
// and is skipped. The configured flag is cleared all the same.
void igMemoryPoolContext::deactivateMemoryPools() {
  for (const Slot& slot : _slots) {
    igMemoryPool* pool = slot.pool;
    if (!pool || pool->getRefCount() != 1) continue;
    // Blocks are still allocated, so the statistics are printed while the pool is active.
    if (pool->getNetAllocated() != 0) pool->printStatistics(nullptr);
    pool->deactivate();
  }
  _memoryPoolContextFlags &= ~kConfigured;
}

// Resets only pools that this slot alone holds, so a pool shared with another slot or owner keeps
// its contents.
void igMemoryPoolContext::resetMemoryPools() {
  for (const Slot& slot : _slots)
    if (slot.pool && slot.pool->getRefCount() == 1) slot.pool->reset();
}

// Gives a core slot its pool in one of three ways. A size or kSeparatePools makes a separate
// arena; otherwise kAliasPools makes an alias of the Bootstrap handle; otherwise the Bootstrap
// pool itself is shared. A size of 0 with neither flag therefore yields the Bootstrap pool. The
// Bootstrap slot must be filled before this is called.
igMemoryPool* igMemoryPoolContext::createBuiltInPool(unsigned int size) {
  if (size || (_memoryPoolContextFlags & kSeparatePools)) {
    auto* pool = new (std::size_t{0}) igArenaMemoryPool();
    pool->resetToDefaults();
    pool->setPreSize(size);
    igMemoryPool::registerPool(pool);
    pool->activate();
    pool->setFreeCache(true);
    return pool;
  }
  if (_memoryPoolContextFlags & kAliasPools) {
    auto* pool = new (std::size_t{0}) igAliasMemoryPool();
    pool->resetToDefaults();
    pool->setAliasedMemoryPoolHandle(kIGMemoryPoolHandleBootstrap);
    igMemoryPool::registerPool(pool);
    pool->activate();
    return pool;
  }
  igMemoryPool* bootstrap = getBootstrapPool();
  // The slot needs a reference of its own, since releaseMemoryPool drops one for each slot.
  bootstrap->addRef();
  return bootstrap;
}

// The order is fixed: the context goes on the stack, then the Bootstrap pool is made, then the
// pool tables are built from it, and only then the other core pools, which register themselves and
// may share the Bootstrap pool.
void igMemoryPoolContext::createBuiltInPools() {
  _mainContext = this;
  push(this);

  auto* bootstrap = new (std::size_t{0}) igArenaMemoryPool();
  bootstrap->resetToDefaults();
  // The creation reference is the slot's.
  _slots[kIGMemoryPoolHandleBootstrap].pool = bootstrap;
  // The size has to be set before activate.
  if (_bootstrapPoolSize) bootstrap->setPreSize(_bootstrapPoolSize);
  bootstrap->activate();
  bootstrap->setFreeCache(true);
  setCoreBootstrapPool(bootstrap);
  igMemoryPool::createPoolTables(bootstrap);

  // Runs in step with kBuiltInHandles: sizes[1] is the static size and kBuiltInHandles[1] the
  // Static handle. Change both together.
  const unsigned int sizes[] = {_systemPoolSize, _staticPoolSize, _metaDataPoolSize, _stringPoolSize};
  for (int i = 0; i < 4; ++i) _slots[kBuiltInHandles[i]].pool = createBuiltInPool(sizes[i]);
  setCoreSystemPool(_slots[kIGMemoryPoolHandleSystem].pool);

  for (Slot& slot : _slots) {
    if (slot.pool) continue;
    // Every slot still empty shares the Bootstrap pool, one reference each, so lookups in the main
    // context find a pool for every handle.
    bootstrap->addRef();
    slot.pool = bootstrap;
  }
  // Goes upward, so a shared pool that has no name yet takes it from its lowest slot.
  for (int handle = 0; handle < kSlotCount; ++handle) nameUnnamedPool(_slots[handle].pool, kBuiltInNames[handle]);
}

void igMemoryPoolContext::finishCoreInitialization() {}

// Ends the pool directly, whatever its reference count. No slot may use the pool afterwards.
void igMemoryPoolContext::destroyBuiltInPool(igMemoryPool* pool) {
  pool->destroyWithoutMeta();
  igMemoryPool::operator delete(pool);
}

// Takes down what createBuiltInPools made, in reverse. The Bootstrap pool must outlive the
// definitions, the other core pools and the pool tables.
void igMemoryPoolContext::destroyBuiltInPools() {
  // The definitions live in the Bootstrap pool.
  clearMemoryPoolInfos();
  while (_stackCount > 1) pop();
  setCoreSystemPool(nullptr);
  igMemoryPool* bootstrap = getBootstrapPool();
  for (int handle = kIGMemoryPoolHandleString; handle >= kIGMemoryPoolHandleSystem; --handle) {
    igMemoryPool* pool = _slots[handle].pool;
    // Slots that share the Bootstrap pool are left for the end; destroying it here would pull it
    // from under the steps that follow.
    if (!pool || pool == bootstrap) continue;
    igMemoryPool::unregisterPool(pool);
    pool->cleanup();
    destroyBuiltInPool(pool);
    _slots[handle].pool = nullptr;
  }
  if (bootstrap) igMemoryPool::destroyPoolTables(bootstrap);
  while (_stackCount > 0) pop();
  setCoreBootstrapPool(nullptr);
  if (!bootstrap) return;
  // Slots still sharing the Bootstrap pool would point at freed memory.
  for (Slot& slot : _slots)
    if (slot.pool == bootstrap) slot.pool = nullptr;
  destroyBuiltInPool(bootstrap);
}

// Besides the names, this takes over the main context's flags, replacing those set on this
// context.
void igMemoryPoolContext::resetSlotNames() {
  restoreBuiltInNames();
  if (_mainContext && _mainContext != this) _memoryPoolContextFlags = _mainContext->_memoryPoolContextFlags;
}

// The main context first pops the contexts above the bottom of the stack. Statistics are written
// and printed before any slot is released, while the pools can still be counted.
void igMemoryPoolContext::shutdown() {
  if (this == _mainContext) {
    igSetMemoryDictionary(nullptr);
    while (_stackCount > 1) pop();
  }
  writeEventStatistics();
  if (igCoreState* state = igCoreState::getInstance()) {
    if (state->_showMemoryStatisticsSummaryOnExit) printGlobalStatistics(nullptr);
    if (state->_showMemoryStatisticsOnExit) printContextStatistics(nullptr);
  }
  for (const Slot& slot : _slots) {
    igMemoryPool* pool = slot.pool;
    if (!pool || !(pool->_poolOptionFlags & igMemoryPool::kDelayFree)) continue;
    // Delayed freeing is switched off and its list detached before the slots are released below.
    pool->setPoolOptionFlags(pool->_poolOptionFlags & ~igMemoryPool::kDelayFree);
    pool->setDelayedFreeList(nullptr);
  }
  for (int handle = kSlotCount - 1; handle >= 0; --handle) {
    // The five core pools stay, because destroyBuiltInPools destroys them itself in its own order.
    // The other slots are released from the top down.
    switch (handle) {
      case kIGMemoryPoolHandleBootstrap:
      case kIGMemoryPoolHandleSystem:
      case kIGMemoryPoolHandleStatic:
      case kIGMemoryPoolHandleMetaData:
      case kIGMemoryPoolHandleString:
        break;
      default:
        releaseMemoryPool(handle);
    }
  }
  igObject::releaseIfSet(_allContexts);
  // From here on getContextCount gives 0, and the null checks in userInitialize and userRelease
  // pass over registration.
  _allContexts = nullptr;
}

// ---------------------------------------------------------------- the context stack

int igMemoryPoolContext::push(igMemoryPoolContext* context) {
  // Returns 1 and takes no reference if the context is null or the stack is full; success is 0.
  if (!context || _stackCount >= kMaxStackDepth) return 1;
  _stack[_stackCount++] = context;
  context->addRef();
  noteCurrentContext();
  return 0;
}

igMemoryPoolContext* igMemoryPoolContext::pop() {
  if (_stackCount < 1 || _stackCount > kMaxStackDepth) return nullptr;
  igMemoryPoolContext* context = _stack[--_stackCount];
  _stack[_stackCount] = nullptr;
  // Must come before release, which may destroy the context: the cached default slot should not
  // point into it by then. The pointer returned carries no reference.
  noteCurrentContext();
  context->release();
  return context;
}

// Caches the address of the Default slot's pool field, not the pool, so a pool put there later is
// seen without a new call. The type must match exactly; a class derived from this one gets null.
// Call it whenever the current context changes.
void igMemoryPoolContext::noteCurrentContext() {
  igMemoryPoolContext* context = getCurrent();
  _currentDefaultSlot = context && typeid(*context) == typeid(igMemoryPoolContext)
                            ? &context->_slots[kIGMemoryPoolHandleDefault].pool
                            : nullptr;
}

// Finds the topmost place of the context on the stack, then the nearest different context below.
// With the stack A, B, C, C the context enclosing C is B: the second C is skipped, or a lookup
// would ask the same table again. A context not on the stack has none.
igMemoryPoolContext* igMemoryPoolContext::getEnclosing(igMemoryPoolContext* context) {
  if (_stackCount < 2) return nullptr;
  int position = _stackCount - 1;
  while (position >= 0 && _stack[position] != context) --position;
  if (position < 0) return nullptr;
  for (int below = position - 1; below >= 0; --below)
    if (_stack[below] != context) return _stack[below];
  return nullptr;
}

int igMemoryPoolContext::getContextCount() { return _allContexts ? _allContexts->getCount() : 0; }

// An index outside the list gives null. The order is that of the list, not of the stack.
igMemoryPoolContext* igMemoryPoolContext::getContextByIndex(int index) {
  if (!_allContexts || index < 0 || index >= _allContexts->getCount()) return nullptr;
  return static_cast<igMemoryPoolContext*>(_allContexts->get(index));
}

// ---------------------------------------------------------------- forwarders

igMemoryPool* igGetMemoryPoolByName(const char* name) {
  igMemoryPoolContext* context = igMemoryPoolContext::getCurrent();
  return context ? context->getMemoryPoolByName(name) : nullptr;
}

const char* igGetMemoryPoolName(int handle) {
  igMemoryPoolContext* context = igMemoryPoolContext::getCurrent();
  return context ? context->getName(handle) : "";
}

int igGetMemoryPoolHandleByName(const char* name) {
  igMemoryPoolContext* context = igMemoryPoolContext::getCurrent();
  return context ? context->getHandleByName(name) : -1;
}

// Unlike igGetMemoryPoolHandleByName, this accepts prefixed names and built-in names of renamed
// slots, but does not search enclosing contexts.
int igFindMemoryPoolHandle(const char* name) {
  igMemoryPoolContext* context = igMemoryPoolContext::getCurrent();
  return context ? context->getHandleFromName(name) : -1;
}

int igPushMemoryPoolContext(igMemoryPoolContext* context) { return igMemoryPoolContext::push(context); }

igMemoryPoolContext* igPopMemoryPoolContext() { return igMemoryPoolContext::pop(); }

igMemoryPoolContext* igGetCurrentMemoryPoolContext() { return igMemoryPoolContext::getCurrent(); }

igMemoryPool* igGetNonTrackedMemoryPool() { return igGetMemoryPool(kIGMemoryPoolHandleNonTracked); }

// Uses the built-in table alone, so it works without a current context and ignores renamed slots.
// Prefixes are not removed: "Default" gives 7, "kIGMemoryPoolHandleDefault" gives -1.
int igGetMemoryPoolHandleFromName(const char* name) {
  if (igIsEmptyText(name)) return -1;
  for (int handle = 0; handle < igMemoryPoolContext::kSlotCount; ++handle)
    if (std::strcmp(kBuiltInNames[handle], name) == 0) return handle;
  return -1;
}

}  // namespace Gap::Core
