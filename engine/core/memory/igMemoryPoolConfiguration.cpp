// Configuration of a pool context from the settings text: the default
// definitions, the sections "MEMORYPOOLCONTEXTS" and "MEMORYPOOLS" with the
// definition sections they name, the memory options of "CORE", and the
// building of each slot's pool from its definition.
#include <cstdio>
#include <cstring>

#include "engine/core/memory/igAliasMemoryPool.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igMemoryPoolContextInfo.h"
#include "engine/core/memory/igMemoryPoolInfo.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/__internalNonRefCountedObjectList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

namespace {

// Slot whose default definition is shaped by the scratch pool sizes below; configure hands its
// pool to the core state as _fastPool.
constexpr int kHandleFast = 8;
constexpr int kScratchPoolSizeLimit = 0x4000;
constexpr int kScratchPoolAddress = 0x10000;
// Default slots and the slot they forward to, for a context without
// separate pools.
struct DefaultAlias {
  int first;
  int last;
  const char* target;
};
// Both ends of a range belong to it and no two ranges overlap, so a handle has at most one target:
// 18 lies in 17 to 19 and forwards to "VisualContext". Handles in no range, such as 3, get no
// alias from here.
constexpr DefaultAlias kDefaultAliases[] = {
    {2, 2, "Default"},         {9, 14, "Default"},        {15, 16, "LongTerm"},      {20, 20, "LongTerm"},
    {17, 19, "VisualContext"}, {36, 37, "VisualContext"}, {39, 42, "VisualContext"}, {21, 34, "MediumTerm"},
    {38, 38, "MediumTerm"},    {43, 43, "MediumTerm"},    {35, 35, "ShortTerm"},
};

void setText(igStringRef& field, const char* text) { field.adopt(igInternShared(text)); }

// Slots whose pools are being built, innermost last. A direct alias builds
// its target first; definitions that alias each other would do so for ever,
// so a slot met again on the way is a cycle, and building it fails. Pools
// are built from any thread that meets an on-demand slot, hence per thread.
constexpr int kMaxBuildDepth = igMemoryPoolContext::kSlotCount * igMemoryPoolContext::kMaxStackDepth;
struct SlotInBuilding {
  const igMemoryPoolContext* context;
  int handle;
};
// Used as a stack: entries below buildDepth are live, and the rest are leftovers that isBuilding
// does not look at.
thread_local SlotInBuilding slotsInBuilding[kMaxBuildDepth];
thread_local int buildDepth = 0;

// Scope guard for one buildMemoryPool call. It puts the slot on this thread's stack and takes it
// off on any return path, so the stack mirrors the nesting of builds. The caller must ask
// refused() before it goes on.
class BuildStep {
 public:
  // The search for a cycle runs before the slot is pushed; the other way round the slot would find
  // itself and each build would be refused.
  BuildStep(const igMemoryPoolContext* context, int handle) : _cycle(isBuilding(context, handle)) {
    if (_cycle || buildDepth >= kMaxBuildDepth) return;
    slotsInBuilding[buildDepth++] = {context, handle};
    _entered = true;
  }
  ~BuildStep() {
    // A refused step pushed nothing, so popping here would drop the entry of an outer build that
    // is still running.
    if (_entered) --buildDepth;
  }
  BuildStep(const BuildStep&) = delete;
  BuildStep& operator=(const BuildStep&) = delete;
  // The slot is already being built further out (or the chain is too long).
  bool refused() const { return !_entered; }
  // Tells the two grounds of a refusal apart for the message: true for a slot met again, false
  // when the stack is full.
  bool cycle() const { return _cycle; }
  // The context is compared as well as the handle, because each context numbers its slots alike
  // and an alias may lead from one context into the same handle of another.
  static bool isBuilding(const igMemoryPoolContext* context, int handle) {
    for (int i = 0; i < buildDepth; ++i)
      if (slotsInBuilding[i].context == context && slotsInBuilding[i].handle == handle) return true;
    return false;
  }

 private:
  bool _entered = false;
  bool _cycle = false;
};

// Longer names are cut to fit kSlotNameSize with their terminator, and a null text becomes an
// empty name.
void copySlotName(char* destination, const char* text) {
  std::snprintf(destination, igMemoryPoolContext::kSlotNameSize, "%s", text ? text : "");
}

bool hasWord(const char* text, const char* word) { return igMemoryPool::findTextNoCase(text, word) >= 0; }

// The scope flags a "Scope" text gives.
uint32_t scopeFlagsOf(const char* scope) {
  // Words are found as substrings in any case, so order and separators do not matter: "Level |
  // Create" gives 1 plus kScopeCreate. "LongTerm" anywhere in the text suppresses the level, so
  // "LongTerm Level" gives 0.
  uint32_t flags = 0;
  if (hasWord(scope, "Level") && !hasWord(scope, "LongTerm")) flags |= 1;
  if (hasWord(scope, "Create")) flags |= igMemoryPoolContext::kScopeCreate;
  if (hasWord(scope, "Reset")) flags |= igMemoryPoolContext::kScopeReset;
  if (hasWord(scope, "OnDemand")) flags |= igMemoryPoolContext::kScopeOnDemand;
  return flags;
}

// The pool class a definition names, when it is a registered pool class.
igMetaObject* poolClassOf(const igMemoryPoolInfo* definition) {
  // An empty name, an unknown class and a class that is no memory pool all end in the arena pool,
  // without a message.
  igMetaObject* named = igIsEmptyText(definition->_class.getString())
                            ? nullptr
                            : igMetaObject::findMetaObject(definition->_class.getString());
  if (named && named->isOfType(igMemoryPool::getClassMeta())) return named;
  return igArenaMemoryPool::getClassMeta();
}

}  // namespace

// ---------------------------------------------------------------- definitions

igMemoryPool* igMemoryPoolContext::getDefinitionPool() const {
  // Definitions come from the context's own Bootstrap pool when it has one, otherwise from that of
  // the core state. The answer is null when neither exists.
  if (igMemoryPool* own = getBootstrapPool()) return own;
  const igCoreState* state = igCoreState::getInstance();
  return state ? state->_bootstrapPool : nullptr;
}

// The slot holds a reference of its own to its definition; null empties the slot. The handle is
// not checked here, so callers must pass a valid one.
void igMemoryPoolContext::setSlotDefinition(int handle, igMemoryPoolInfo* definition) {
  igMemoryPoolInfo*& held = _slots[handle].definition;
  // Taken before the old reference is dropped, so that setting the definition a slot already holds
  // cannot destroy it in between.
  igObject::addRefIfSet(definition);
  igObject::releaseIfSet(held);
  held = definition;
}

// The pool matters only when the record is first made; later calls return the existing record
// whatever pool they pass. Null means the record could not be created.
igMemoryPoolContextInfo* igMemoryPoolContext::ensureContextInfo(igMemoryPool* pool) {
  if (!_memoryPoolContextInfo) {
    _memoryPoolContextInfo = igMemoryPoolContextInfo::instantiateFromPool(pool);
    if (_memoryPoolContextInfo) _memoryPoolContextInfo->setName(_name);
  }
  return _memoryPoolContextInfo;
}

void igMemoryPoolContext::clearMemoryPoolInfos() {
  // The slots drop their references first, then the record is emptied and released. Pools already
  // built stay in their slots.
  for (int handle = 0; handle < kSlotCount; ++handle) setSlotDefinition(handle, nullptr);
  if (!_memoryPoolContextInfo) return;
  _memoryPoolContextInfo->clear();
  igMemoryPoolContextInfo* info = _memoryPoolContextInfo;
  // Cleared before the release, so the context does not point at a record that is going away.
  _memoryPoolContextInfo = nullptr;
  info->release();
}

// Needs the context record to exist, which readMemoryPoolsSection sees to beforehand. The returned
// pointer carries no reference for the caller; it stays good as long as the slot keeps this
// definition.
igMemoryPoolInfo* igMemoryPoolContext::addDefaultDefinition(int handle) {
  igSmartPointer<igMemoryPoolInfo> definition;
  definition.adopt(igMemoryPoolInfo::instantiateFromPool(getDefinitionPool()));
  if (!definition) return nullptr;
  definition->setName(getName(handle));
  setText(definition->_handleName, getBuiltInName(handle));
  _memoryPoolContextInfo->appendInfo(definition);
  setSlotDefinition(handle, definition);
  return definition;
}

void igMemoryPoolContext::addDefaultDefinitions(bool withDefaults) {
  // With separate pools each slot gets a bare definition, without alias or size, whatever
  // withDefaults says. No alias means buildMemoryPool later gives the slot a pool of its own,
  // unless the settings text says otherwise.
  if (_memoryPoolContextFlags & kSeparatePools) {
    for (int handle = 0; handle < kSlotCount; ++handle) addDefaultDefinition(handle);
    return;
  }
  if (!withDefaults) return;
  igRegistry* registry = igCoreState::getInstance() ? igCoreState::getInstance()->_registry : nullptr;
  // Returns the fallback when there is no registry, so the defaults can also be made without
  // settings.
  auto readInt = [&](const char* key, int fallback) {
    int value = fallback;
    if (registry) registry->getIntValue(igRegistry::kCoreSection, key, value, fallback, false);
    return value;
  };
  // The pre-sizes of the System and Default slots are read for the main context alone; in another
  // context those two slots keep their bare definitions.
  const bool isMain = this == _mainContext;
  for (int handle = 0; handle < kFirstUserHandle; ++handle) {
    igMemoryPoolInfo* definition = addDefaultDefinition(handle);
    if (!definition) continue;
    const char* alias = nullptr;
    for (const DefaultAlias& range : kDefaultAliases)
      if (handle >= range.first && handle <= range.last) alias = range.target;
    if (handle == kIGMemoryPoolHandleBootstrap) {
      const char* options = igTextOf(definition->_releaseOptions);
      // Either word in the options counts as a decision already made. Otherwise the word is
      // appended, after " | " when other options stand before it.
      if (!hasWord(options, "InhibitEventTracker") && !hasWord(options, "UseEventTracker")) {
        char text[256];
        std::snprintf(text, sizeof text, "%s%s", options,
                      options[0] ? " | InhibitEventTracker" : "InhibitEventTracker");
        setText(definition->_releaseOptions, text);
      }
    } else if (handle == kIGMemoryPoolHandleSystem && isMain) {
      const int size = readInt("systemPoolPreSize", 0);
      // Without a positive size the System slot shares Bootstrap. This sets the text directly and
      // not through `alias`, so the slot does not become on-demand below.
      if (size < 1)
        setText(definition->_aliasedTo, "Bootstrap");
      else
        definition->_size = size;
    } else if (handle == kIGMemoryPoolHandleDefault && isMain) {
      const int size = readInt("defaultPoolPreSize", 0);
      if (size > 0) definition->_size = size;
    } else if (handle == kHandleFast) {
      int size = readInt("scratchPoolSize", 0);
      // The first key's value serves as the fallback of the second, so "scratchPadPoolSize" wins
      // when both are given.
      size = readInt("scratchPadPoolSize", size);
      if (size == 0) {
        alias = "Default";
      } else {
        // The comparison is unsigned, so a negative size is capped as well: 0x2000 stays, while
        // 0x5000 and -1 both become 0x4000.
        definition->_size = static_cast<unsigned int>(size) > kScratchPoolSizeLimit ? kScratchPoolSizeLimit : size;
        definition->_address = kScratchPoolAddress;
        setText(definition->_arenaType, "Fixed");
        setText(definition->_source, "HighSpeed");
      }
      // Applies to both cases above, so the slot waits for its first request whether it is an
      // alias or a fixed arena.
      setText(definition->_scope, "OnDemand");
    }
    if (alias) {
      setText(definition->_aliasedTo, alias);
      // An aliased slot is made on demand unless it already has a scope, so configuring records
      // where it leads without creating an alias pool for it.
      if (igIsEmptyText(definition->_scope.getString())) setText(definition->_scope, "OnDemand");
    }
  }
}

// Starts the definitions afresh: the old ones go, the defaults come first, and the named section
// is read on top of them. An empty section name leaves the defaults alone. Nothing is built here;
// configure applies and builds afterwards.
int igMemoryPoolContext::readMemoryPoolsSection(igRegistry* registry, const char* sectionName, bool withDefaults) {
  clearMemoryPoolInfos();
  if (!ensureContextInfo(getDefinitionPool())) return 1;
  addDefaultDefinitions(withDefaults);
  if (!igIsEmptyText(sectionName)) _memoryPoolContextInfo->readFromRegistry(registry, sectionName);
  return 0;
}

int igMemoryPoolContext::readMemoryPoolContexts(igRegistry* registry) {
  if (!registry) return 1;
  const int contexts = registry->getSectionHandle("MEMORYPOOLCONTEXTS", false);
  // Without a section of contexts there is just this one, described by "MEMORYPOOLS".
  if (contexts < 0) return readMemoryPoolsSection(registry, "MEMORYPOOLS", true);
  const int count = static_cast<int>(registry->getValueCount(contexts));
  for (int n = 0; n < count; ++n) {
    igSmartPointer<igStringObj> key;
    if (!registry->getValueByIndex(contexts, n, key)) break;
    igStringRef section;
    registry->getStringRefValue(contexts, key->getText(), section, "", false);
    // The first entry describes this context: its key is the name and its value the section of
    // definitions. It is read even with an empty section name, because the defaults are still
    // wanted; later entries without a section are skipped.
    if (n == 0) {
      setContextName(key->getText());
      if (readMemoryPoolsSection(registry, igTextOf(section), true) != 0) return 1;
      continue;
    }
    if (igIsEmptyText(section.getString())) continue;
    // Each further entry makes a new context. It passes false for the defaults, so it defines just
    // what its section lists, unless separate pools are on. Its pools are built near the end of
    // configure.
    auto* context = static_cast<igMemoryPoolContext*>(
        igMetaObject::createInstance(igMemoryPoolContext::getClassMeta(), igObject::getMemoryPool()));
    if (!context) return 1;
    context->setContextName(key->getText());
    // The context lives for the run; the list of all contexts does not
    // count it, so the creation reference stays with it.
    const int result = context->readMemoryPoolsSection(registry, section.getString(), false);
    if (result != 0) return 1;
  }
  return 0;
}

int igMemoryPoolContext::readMemoryPoolInfos(igRegistry* registry, int section) {
  if (!ensureContextInfo(igObject::getMemoryPool())) return 1;
  const int read = _memoryPoolContextInfo->readFromSection(registry, section);
  // A read error is passed on unchanged and nothing is applied; otherwise the whole record is
  // applied and its pools are built, including entries that were there before this section.
  return read != 0 ? read : applyMemoryPoolInfos(_memoryPoolContextInfo, true);
}

int igMemoryPoolContext::readMemoryPoolInfos(igRegistry* registry, const char* sectionName) {
  if (!ensureContextInfo(igObject::getMemoryPool())) return 1;
  const int read = _memoryPoolContextInfo->readFromRegistry(registry, sectionName);
  return read != 0 ? read : applyMemoryPoolInfos(_memoryPoolContextInfo, true);
}

// A null record counts as nothing to do. One failing definition does not stop the others; the
// result is 1 if at least one failed.
int igMemoryPoolContext::applyMemoryPoolInfos(igMemoryPoolContextInfo* contextInfo, bool create) {
  if (!contextInfo) return 0;
  int result = 0;
  // Held across the call: applying may replace the context's record.
  igSmartPointer<igMemoryPoolContextInfo> held(contextInfo);
  for (int i = 0; i < contextInfo->getCount(); ++i) {
    igMemoryPoolInfo* definition = contextInfo->getInfo(i);
    if (!definition) continue;
    // A handle name that is not known yields -1, which setMemoryPoolInfo takes as a request for
    // the next user slot.
    if (setMemoryPoolInfo(getHandleFromName(definition->getHandleName()), definition, create) == 1) result = 1;
  }
  return result;
}

int igMemoryPoolContext::applyOwnMemoryPoolInfos() { return applyMemoryPoolInfos(_memoryPoolContextInfo, true); }

// Binds a definition to a slot and, with `create`, builds its pool. The slot is bound to the
// definition in this context's own record, which receives the content of `info`; the caller keeps
// its object.
int igMemoryPoolContext::setMemoryPoolInfo(int handle, igMemoryPoolInfo* info, bool create) {
  if (!info) return 1;
  if (handle == -1) {
    handle = _nextUserHandle;
    // The counter advances only while a slot is left, so a full table keeps failing at the range
    // check below. The given definition takes the built-in name of its new slot, so a later lookup
    // by that name can lead back to it.
    if (handle < kSlotCount) {
      setText(info->_handleName, getBuiltInName(handle));
      ++_nextUserHandle;
    }
  } else if (handle >= _nextUserHandle) {
    // Moves the counter past an explicitly used slot, so that a later request for a free one does
    // not land on it: with 50 next, using 52 makes 53 next.
    _nextUserHandle = handle + 1;
  }
  if (!isHandle(handle)) return 1;
  copySlotName(_slots[handle].name, info->getName());

  igMemoryPoolContextInfo* definitions = ensureContextInfo(getDefinitionPool());
  if (!definitions) return 1;
  // A definition of the same name is updated first, then one for the same handle name; a new one
  // is added only when both searches fail. This lets the settings text change a default instead of
  // doubling it.
  igMemoryPoolInfo* definition = definitions->findInfoByName(info->getName() ? info->getName() : "");
  if (!definition) definition = definitions->findInfoByHandleName(info->getHandleName());
  if (!definition) {
    definition = igMemoryPoolInfo::instantiateFromPool(getDefinitionPool());
    if (!definition) return 1;
    definition->_name = info->_name;
    definition->_handleName = info->_handleName;
    definitions->appendInfo(definition);
    // Drops the creation reference; the record keeps the definition alive from here on.
    definition->release();
  }
  definition->copyDefinitionFrom(info);
  setSlotDefinition(handle, definition);
  return create && buildMemoryPool(handle, false) == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- building

int igMemoryPoolContext::buildMemoryPool(int handle, bool create) {
  if (!isHandle(handle) || !_slots[handle].definition) return 1;
  // Lives until the function returns, so it also covers the recursive build of an alias target
  // below.
  BuildStep step(this, handle);
  if (step.refused()) {
    igReportError(
        "igMemoryPoolContext::buildMemoryPool - the pool \"%s.%s\" %s; it is not built\n", getContextName(),
        _slots[handle].name,
        step.cycle() ? "is aliased to itself through other pools" : "ends a chain of aliases too long to build");
    return 1;
  }
  Slot& slot = _slots[handle];
  // Keeps the definition alive for the whole build, even if the slot is given another one
  // meanwhile.
  igSmartPointer<igMemoryPoolInfo> definition(slot.definition);
  const char* scope = definition->_scope.getString();
  // An empty scope leaves the slot's present flags as they are.
  if (!igIsEmptyText(scope)) slot.scopeFlags = scopeFlagsOf(scope);
  const bool onDemand = (slot.scopeFlags & kScopeOnDemand) != 0;
  // Pools tied to a level, and created with it or on demand, are left to changeLevel or to the
  // first request.
  if (!create && (slot.scopeFlags & kScopeLevelMask) && (slot.scopeFlags & (kScopeCreate | kScopeOnDemand))) return 0;

  const char* arenaType = definition->_arenaType.getString();
  const bool dynamic = igIsEmptyText(arenaType) || std::strcmp(arenaType, "Dynamic") == 0;
  // Building again is harmless for a slot that has a pool: it only gets a new dynamic pre-size and
  // is activated if idle. Class, alias and source are not looked at again, so a slot must be
  // emptied before they can take effect.
  if (slot.pool) {
    if (definition->_size && dynamic) slot.pool->setPreSize(static_cast<unsigned int>(definition->_size));
    if (!slot.pool->_isActive) slot.pool->activate();
    return 0;
  }

  const char* alias = definition->_aliasedTo.getString();
  if (igIsEmptyText(alias)) return buildOwnPool(handle, definition);
  // Names of this context come first, then the process-wide lookup. A negative target means that
  // the name is no slot at all.
  int target = getHandleByName(alias);
  if (target < 0) target = igGetMemoryPoolHandleByName(alias);

  // An indirect alias refers to its target by handle, so the target need not be built yet and is
  // not built here.
  if (!definition->_directAlias) {
    if (target < 0) return buildOwnPool(handle, definition);
    // Recorded even when no alias pool is made, as without kAliasPools or while an on-demand slot
    // waits.
    slot.alias = target;
    if (!(_memoryPoolContextFlags & kAliasPools) || slot.pool) return 0;
    if (onDemand && !create) return 0;
    auto* pool = static_cast<igAliasMemoryPool*>(
        igMetaObject::createInstance(igAliasMemoryPool::getClassMeta(), getDefinitionPool()));
    if (!pool) return 1;
    pool->setAliasedMemoryPoolHandle(target);
    setMemoryPool(handle, pool);
    // The slot holds its own reference, which keeps the pool valid for the activation that
    // follows.
    pool->release();
    pool->activate();
    return 0;
  }

  igMemoryPool* targetPool = nullptr;
  if (target >= 0) {
    // A direct alias needs the actual target pool. It is sought in this context's slot, then in
    // the enclosing context, then through the process-wide lookup, and only then built.
    targetPool = _slots[target].pool;
    if (!targetPool) {
      igMemoryPoolContext* enclosing = getEnclosing(this);
      if (enclosing) targetPool = enclosing->getMemoryPool(target);
    }
    if (!targetPool) targetPool = igGetMemoryPool(target);
    // A slot that names itself and finds no pool skips this and gets a pool of its own further
    // down.
    if (!targetPool && target != handle) {
      if (BuildStep::isBuilding(this, target)) {
        // Definitions that alias each other: the slot shares the default pool.
        igReportError(
            "igMemoryPoolContext::buildMemoryPool - the pool \"%s.%s\" is aliased to itself through \"%s\"; "
            "it shares the default pool\n",
            getContextName(), _slots[handle].name, alias);
        // The Default slot cannot fall back on itself; its target stays null, so it gets a pool of
        // its own.
        if (handle != kIGMemoryPoolHandleDefault) targetPool = getMemoryPool(kIGMemoryPoolHandleDefault);
      } else {
        // The target is built under the same `create`. If it is one that waits, it returns 0
        // without a pool, and this slot then gets its own.
        if (buildMemoryPool(target, create) == 1) return 1;
        targetPool = _slots[target].pool;
      }
    }
  } else {
    // The name is no slot, but it may still be the name of a pool.
    targetPool = igGetMemoryPoolByName(alias);
  }
  if (!targetPool) return buildOwnPool(handle, definition);
  if (_memoryPoolContextFlags & kAliasPools) {
    if (onDemand && !create) return 0;
    // While MetaData is built it has no pool; the Bootstrap pool stands in.
    const bool borrowMetaData = handle == kIGMemoryPoolHandleMetaData;
    // Borrowed without taking a reference, hence it is set back to null directly and not released.
    // That must happen before setMemoryPool, and on the failure path too.
    if (borrowMetaData) slot.pool = getBootstrapPool();
    auto* pool = static_cast<igAliasMemoryPool*>(
        igMetaObject::createInstance(igAliasMemoryPool::getClassMeta(), getDefinitionPool()));
    if (borrowMetaData) slot.pool = nullptr;
    if (!pool) return 1;
    pool->setAliasedMemoryPool(targetPool);
    setMemoryPool(handle, pool);
    pool->release();
  } else {
    // Without alias pools the slot shares the target pool object itself, so both slots then act on
    // the same pool.
    setMemoryPool(handle, targetPool);
  }
  if (!slot.pool->_isActive) slot.pool->activate();
  return 0;
}

// Creates the pool, gives it memory, applies the definition, puts it in the slot and activates it,
// in that order. If the memory cannot be had the pool is dropped before it reaches the slot.
int igMemoryPoolContext::buildOwnPool(int handle, igMemoryPoolInfo* definition) {
  auto* pool = static_cast<igMemoryPool*>(igMetaObject::createInstance(poolClassOf(definition), getDefinitionPool()));
  if (!pool) return 1;
  nameUnnamedPool(pool, _slots[handle].name);
  uint32_t origin = 0;
  // Size 0 skips the arena step altogether, so even a "Fixed" definition gets no memory here and
  // the origin stays 0.
  if (definition->_size != 0 && giveFixedArena(pool, definition, origin) != 0) {
    pool->release();
    return 1;
  }
  pool->applyPoolInfo(definition);
  setMemoryPool(handle, pool);
  _slots[handle].memoryOrigin = origin;
  pool->release();
  pool->activate();
  // As the built-in arenas: freed small blocks wait in the front cache.
  if (pool->isOfType(igArenaMemoryPool::getClassMeta())) static_cast<igArenaMemoryPool*>(pool)->setFreeCache(true);
  return 0;
}

// Sizes the pool: a dynamic arena's pre-size, or a fixed arena's memory
// from the source the definition names. 1 when the memory cannot be had.
int igMemoryPoolContext::giveFixedArena(igMemoryPool* pool, igMemoryPoolInfo* definition, uint32_t& origin) {
  const unsigned int size = static_cast<unsigned int>(definition->_size);
  const char* arenaType = igTextOf(definition->_arenaType);
  if (!arenaType[0] || std::strcmp(arenaType, "Dynamic") == 0) {
    pool->setPreSize(size);
    return 0;
  }
  // A type other than "Dynamic" or "Fixed" gets no memory and is not treated as an error.
  if (std::strcmp(arenaType, "Fixed") != 0) return 0;
  igSystemMemory* system = igSystemMemory::ensureInstance();
  const unsigned int alignment = system ? system->getPageSize() : igSystemMemory::kPageSize;
  // Rounds up to whole pages: with 4096-byte pages, 5000 becomes (5000 + 4095) / 4096 = 2 pages,
  // that is 8192. An exact multiple stays as it is.
  const unsigned int rounded = (size + alignment - 1) / alignment * alignment;
  const char* source = igTextOf(definition->_source);
  if (!source[0] || std::strcmp(source, "SystemMemory") == 0 || std::strcmp(source, "Low") == 0 ||
      std::strcmp(source, "Virtual") == 0) {
    if (pool->createFixedSizeArenaFromSystem(rounded) != 0) return 1;
    origin = kMemoryFromSystem;
    return 0;
  }
  if (std::strcmp(source, "High") == 0) {
    const uintptr_t raw = system ? system->allocatePages(static_cast<intptr_t>(rounded)) : igSystemMemory::kNoAddress;
    if (raw == igSystemMemory::kNoAddress || raw == 0) return 1;
    if (pool->setRawMemoryForPool(reinterpret_cast<void*>(raw), rounded, false) != 0) {
      // The pages were obtained here, so they must be given back here when the pool refuses them.
      // `system` cannot be null at this point, since the address came from it.
      system->freePages(raw, static_cast<intptr_t>(rounded));
      return 1;
    }
    origin = kMemoryFromSystem;
    return 0;
  }
  // These sources expect the memory from elsewhere; the pool is left without an arena and the
  // origin stays 0.
  if (std::strcmp(source, "Raw") == 0 || std::strcmp(source, "Custom") == 0) return 0;
  igMemoryPool* supplier = nullptr;
  if (std::strcmp(source, "HighSpeed") == 0) {
    supplier = getBootstrapPool() ? getBootstrapPool() : getDefinitionPool();
  } else {
    // Any other source is taken as the name of a slot whose pool supplies the memory; an unknown
    // name falls back to the Default slot.
    const int named = getHandleByName(source);
    supplier = getMemoryPool(named >= 0 ? named : kIGMemoryPoolHandleDefault);
  }
  // A pool cannot carve its arena out of itself.
  if (!supplier || supplier == pool) return 1;
  if (!supplier->_isActive) supplier->activate();
  if (pool->createFixedSizeArenaFromPool(size, supplier) != 0) return 1;
  // The arena lies inside the supplier's memory, so the supplier must outlive it; the extra
  // reference sees to that, and the origin records that the memory came from a pool.
  supplier->addRef();
  origin = kMemoryFromPool;
  return 0;
}

// Passes true so that the slot no longer waits, then attaches an event tracker to what was built.
int igMemoryPoolContext::createOnDemandPool(int handle) {
  if (buildMemoryPool(handle, true) != 0) return 1;
  giveEventTracker(handle);
  return 0;
}

int igMemoryPoolContext::configurePlatformPools() { return 0; }

// Starts or ends a level. Starting builds the slots that are created with it; ending resets or
// releases them. Returns true when at least one build failed, after trying the rest; ending does
// not report failures.
bool igMemoryPoolContext::changeLevel(int level, bool ending) {
  bool failed = false;
  for (int handle = 0; handle < kSlotCount; ++handle) {
    const uint32_t flags = _slots[handle].scopeFlags;
    // Slots with no scope, or with the on-demand flag alone, do not take part in levels.
    if (!(flags & ~static_cast<uint32_t>(kScopeOnDemand))) continue;
    if (static_cast<int>(flags & kScopeLevelMask) != level) continue;
    if (ending) {
      // A slot with the reset flag alone keeps its pool for the next run of the level; one with
      // the create flag loses it and has it rebuilt when the level starts again.
      if ((flags & kScopeReset) && _slots[handle].pool) _slots[handle].pool->reset();
      if (flags & kScopeCreate) releaseMemoryPool(handle);
    } else if (flags & kScopeCreate) {
      if (buildMemoryPool(handle, true) == 1) failed = true;
    }
  }
  return failed;
}

// ---------------------------------------------------------------- configure

void igMemoryPoolContext::readMemoryOptions(igRegistry* registry) {
  // Each option is read with the present setting as its fallback, so an option that is not given
  // changes nothing.
  if (!registry) return;
  int value = 0;
  bool flag = false;
  registry->getIntValue(igRegistry::kCoreSection, "bootstrapPoolPreSize", value, static_cast<int>(_bootstrapPoolSize),
                        false);
  _bootstrapPoolSize = static_cast<unsigned int>(value);
  // A size of 0 leaves the running Bootstrap pool untouched.
  if (value != 0 && getBootstrapPool()) getBootstrapPool()->setPreSize(_bootstrapPoolSize);

  registry->getBoolValue(igRegistry::kCoreSection, "updatePoolStatistics", flag, igMemoryPool::_defaultUpdateStatistics,
                         false);
  igMemoryPool::_defaultUpdateStatistics = flag;
  registry->getBoolValue(igRegistry::kCoreSection, "separatePools", flag,
                         (_memoryPoolContextFlags & kSeparatePools) != 0, false);
  _memoryPoolContextFlags = flag ? _memoryPoolContextFlags | kSeparatePools : _memoryPoolContextFlags & ~kSeparatePools;
  registry->getBoolValue(igRegistry::kCoreSection, "noAutoAlign", flag, igMetaObject::_noAutoAlign, false);
  igMetaObject::_noAutoAlign = flag;
  registry->getBoolValue(igRegistry::kCoreSection, "useAliasMemoryPoolRelease", flag,
                         (_memoryPoolContextFlags & kAliasPools) != 0, false);
  _memoryPoolContextFlags = flag ? _memoryPoolContextFlags | kAliasPools : _memoryPoolContextFlags & ~kAliasPools;

  registry->getEnumFlagsValue(igRegistry::kCoreSection, "arenaMemoryPoolOptionFlagsRelease", value,
                              igMemoryPool::getPoolOptionFlagsMetaEnum(), igMemoryPool::_defaultPoolOptionFlags, false);
  igMemoryPool::_defaultPoolOptionFlags = value;
  value = igMemoryPool::_defaultMessageLevel;
  registry->getEnumValue(igRegistry::kCoreSection, "arenaMemoryPoolMessageLevelRelease", value,
                         igMemoryPool::getMessageLevelMetaEnum(), igMemoryPool::_defaultMessageLevel, false);
  igMemoryPool::_defaultMessageLevel = static_cast<igMemoryPool::MessageLevel>(value);
  value = igMemoryPool::_defaultHeapIntegrityCheckLevel;
  registry->getEnumValue(igRegistry::kCoreSection, "arenaMemoryPoolHeapIntegrityCheckLevelRelease", value,
                         igMemoryPool::getHeapIntegrityCheckLevelMetaEnum(),
                         igMemoryPool::_defaultHeapIntegrityCheckLevel, false);
  igMemoryPool::_defaultHeapIntegrityCheckLevel = static_cast<igMemoryPool::HeapIntegrityCheckLevel>(value);
  registry->getBoolValue(igRegistry::kCoreSection, "inhibitArenaCountMessage", flag,
                         (igMemoryPool::_defaultPoolOptionFlags & igMemoryPool::kInhibitArenaCountMessage) != 0, false);
  // Must follow the reading of the option flags above, which replaces the whole set and would wipe
  // this bit out.
  if (flag) igMemoryPool::_defaultPoolOptionFlags |= igMemoryPool::kInhibitArenaCountMessage;
}

void igMemoryPoolContext::giveNonTrackedPoolItsArena(igRegistry* registry) {
  int preSize = 0;
  if (registry) registry->getIntValue(igRegistry::kCoreSection, "nonTrackedPoolPreSize", preSize, 0, false);
  igMemoryPool* bootstrap = getBootstrapPool();
  // Acts only in the main context and only while the slot still shares the Bootstrap pool; a pool
  // built from a definition is left alone.
  if (this != _mainContext || !bootstrap || _slots[kIGMemoryPoolHandleNonTracked].pool != bootstrap) return;
  auto* pool = static_cast<igMemoryPool*>(igMetaObject::createInstance(igArenaMemoryPool::getClassMeta(), bootstrap));
  if (!pool) return;
  pool->setPoolOptionFlags(pool->_poolOptionFlags & ~igMemoryPool::kDelayFree);
  if (preSize > 0) pool->setPreSize(static_cast<unsigned int>(preSize));
  // Activated before it goes into the slot, so the slot changes over to a pool that is ready for
  // use.
  pool->activate();
  setMemoryPool(kIGMemoryPoolHandleNonTracked, pool);
  pool->release();
}

// The order matters: options come first because definitions and new pools depend on them, then
// definitions are read and bound, and then pools are built. Failures are collected and the work
// goes on, so a result of 1 can leave a context with part of its pools built.
int igMemoryPoolContext::configure() {
  igCoreState* state = igCoreState::getInstance();
  igRegistry* registry = state ? state->_registry : nullptr;
  bool failed = false;

  if (registry) {
    int minimum = static_cast<int>(igSystemMemory::getMinimumSize());
    int maximum = static_cast<int>(igSystemMemory::getMaximumSize());
    registry->getIntValue(igRegistry::kCoreSection, "systemMemoryMinimumSize", minimum, minimum, false);
    registry->getIntValue(igRegistry::kCoreSection, "systemMemoryMaximumSize", maximum, maximum, false);
    igSystemMemory::setMinimumSize(static_cast<uint32_t>(minimum));
    igSystemMemory::setMaximumSize(static_cast<uint32_t>(maximum));
  }
  if (!_allContexts) _allContexts = __internalNonRefCountedObjectList::instantiateFromPool(igObject::getMemoryPool());
  // On an empty list this context becomes entry 0, which is why the loop over the other contexts
  // starts at 1.
  if (_allContexts && _allContexts->getCount() == 0) _allContexts->append(this);

  readMemoryOptions(registry);
  const int defaults = igMemoryPool::_defaultPoolOptionFlags;
  for (const Slot& slot : _slots) {
    igMemoryPool* pool = slot.pool;
    if (!pool) continue;
    // Existing pools take the new defaults except for sentinels, where each keeps its own setting:
    // defaults 0x9 on a pool with 0x2 give 0x8.
    pool->setPoolOptionFlags((defaults & ~igMemoryPool::kSentinels) |
                             (pool->_poolOptionFlags & igMemoryPool::kSentinels));
    if (defaults & igMemoryPool::kAutoLock) pool->setLocking(true);
  }

  if (readMemoryPoolContexts(registry) == 1) failed = true;
  if (applyMemoryPoolInfos(_memoryPoolContextInfo, false) == 1) failed = true;
  if (configurePlatformPools() == 1) failed = true;

  igMemoryPool* bootstrap = getBootstrapPool();
  // Slots that so far share the Bootstrap pool are emptied first. Otherwise buildMemoryPool would
  // find a pool there, keep it and ignore the definition.
  for (int handle = kIGMemoryPoolHandleDefault; handle < kSlotCount; ++handle)
    if (bootstrap && _slots[handle].pool == bootstrap) releaseMemoryPool(handle);
  for (int handle = 0; handle < kSlotCount; ++handle)
    if (buildMemoryPool(handle, false) == 1) failed = true;

  giveNonTrackedPoolItsArena(registry);
  readEventTrackerOptions();

  if (state) {
    igMemoryPool* system = _slots[kIGMemoryPoolHandleSystem].pool;
    // A slot that is empty or merely shares the Bootstrap or System pool does not count, and the
    // core state then keeps the pool it already has.
    auto isOwn = [&](igMemoryPool* pool) { return pool && pool != bootstrap && pool != system; };
    if (igMemoryPool* driverData = getMemoryPool(kIGMemoryPoolHandleDriverData); isOwn(driverData))
      state->_driverDataPool = driverData;
    if (igMemoryPool* fast = getMemoryPool(kHandleFast); isOwn(fast)) state->_fastPool = fast;
  }
  for (const Slot& slot : _slots)
    if (slot.pool && !slot.pool->_isActive) slot.pool->activate();

  for (int index = 1; index < getContextCount(); ++index) {
    igMemoryPoolContext* other = getContextByIndex(index);
    if (!other || other == this) continue;
    other->applyOwnMemoryPoolInfos();
    // The other contexts follow this one in whether events are tracked, and the flag must be set
    // before their trackers are attached.
    other->_memoryPoolContextFlags =
        (other->_memoryPoolContextFlags & ~kTrackEvents) | (_memoryPoolContextFlags & kTrackEvents);
    other->attachEventTrackers();
    other->activateMemoryPools();
  }
  // Set only after a run without failure.
  if (!failed) _memoryPoolContextFlags |= kConfigured;
  return failed ? 1 : 0;
}

}  // namespace Gap::Core
