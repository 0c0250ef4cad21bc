// A pool context maps the 76 pool handles to memory pools: each slot holds a
// pool, forwards to another slot (an alias handle), or stays empty so that the
// context below it on the context stack answers. The context "Main" owns the
// built-in pools; further contexts stack on top of it, up to 8 deep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

// True for a missing or empty name (a registry value that is absent reads as
// either).
inline bool igIsEmptyText(const char* text) { return !text || !text[0]; }

class igMemoryPool;
class igMemoryPoolInfo;
class igMemoryPoolContextInfo;
class igEventTracker;
class igMemoryPoolStatisticsInfo;
class igRegistry;
class __internalNonRefCountedObjectList;

// Named handle variables: each holds the handle (slot index) of its slot.
inline constexpr int kIGMemoryPoolHandleBootstrap = 0;
inline constexpr int kIGMemoryPoolHandleSystem = 1;
inline constexpr int kIGMemoryPoolHandleStatic = 3;
inline constexpr int kIGMemoryPoolHandleMetaData = 4;
inline constexpr int kIGMemoryPoolHandleString = 5;
inline constexpr int kIGMemoryPoolHandleNonTracked = 6;
inline constexpr int kIGMemoryPoolHandleDefault = 7;
inline constexpr int kIGMemoryPoolHandleVRAM = 10;
inline constexpr int kIGMemoryPoolHandleStatistics = 20;
inline constexpr int kIGMemoryPoolHandleVertex = 26;
inline constexpr int kIGMemoryPoolHandleImage = 27;
inline constexpr int kIGMemoryPoolHandleImageObject = 28;
inline constexpr int kIGMemoryPoolHandleAttribute = 29;
inline constexpr int kIGMemoryPoolHandleTemporary = 35;
inline constexpr int kIGMemoryPoolHandleTexture = 39;
inline constexpr int kIGMemoryPoolHandleClut = 40;
inline constexpr int kIGMemoryPoolHandleDriverData = 41;
inline constexpr int kIGMemoryPoolHandleList = 43;
inline constexpr int kIGMemoryPoolHandleUser0 = 44;
inline constexpr int kIGMemoryPoolHandleUser1 = 45;
inline constexpr int kIGMemoryPoolHandleUser2 = 46;
inline constexpr int kIGMemoryPoolHandleUser3 = 47;
inline constexpr int kIGMemoryPoolHandleUser4 = 48;
inline constexpr int kIGMemoryPoolHandleUser5 = 49;

class igMemoryPoolContext : public igObject {
  IG_DECLARE_META(igMemoryPoolContext)

 public:
  static constexpr int kSlotCount = 76;
  // Ends the handle lists of setMemoryPools and setAliases.
  static constexpr int kHandleListEnd = 76;
  static constexpr int kMaxStackDepth = 8;
  static constexpr int kFirstUserHandle = 44;
  static constexpr int kNameSize = 64;
  static constexpr int kSlotNameSize = 32;

  enum Flags {
    kTrackEvents = 0x1,
    kSeparateEventTrackers = 0x2,
    kAliasPools = 0x4,
    kConfigured = 0x8,
    kSeparatePools = 0x10,
  };
  // How the pool builder obtained a slot's raw memory.
  enum MemoryOrigin {
    kMemoryFromPool = 0x1,
    kMemoryFromSystem = 0x2,
  };
  enum ScopeFlags {
    kScopeLevelMask = 0xFFFFFF,
    kScopeCreate = 0x1000000,
    kScopeReset = 0x2000000,
    kScopeOnDemand = 0x4000000,
  };

  struct Slot {
    igMemoryPool* pool;
    int32_t alias;
    char name[kSlotNameSize];
    igMemoryPoolInfo* definition;
    uint32_t memoryOrigin;
    uint32_t scopeFlags;
  };
  static_assert(sizeof(Slot) == 52);

  // A new context takes the default flags, or the main context's flags once
  // there is one; its slots are empty and carry the built-in names.
  igMemoryPoolContext();

  // Object memory: the engine's object memory (the Bootstrap pool once it
  // exists), the C library before; given back the same way.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block);

  // igObject operations. Destroyed before the Core runs, a context lets go of
  // its pools as it does when destroyed through its class.
  void destroyWithoutMeta() override;
  void userDestruct() override;
  void userInitialize(bool fromFile) override;
  void userRelease() override;
  void userReset(bool fresh) override;
  // Each distinct active pool of the slots gives back the memory no block
  // uses (a gentle trim); the slots, definitions and pools stay.
  void trimMemory() override;

  // 19-36.
  virtual ~igMemoryPoolContext();
  virtual const char* getQualifiedName(int handle);
  virtual const char* getQualifiedPoolName(igMemoryPool* pool);
  virtual igMemoryPool* getMemoryPool(int handle);
  virtual igMemoryPool* getMemoryPoolByName(const char* name);
  virtual void setMemoryPool(int handle, igMemoryPool* pool);
  virtual void setMemoryPools(const int* handles, igMemoryPool* pool);
  virtual bool hasMemoryPool(int handle);
  virtual int getAlias(int handle);
  virtual int getAliasByName(const char* name);
  virtual void setAlias(int handle, int target);
  virtual void setAliases(const int* handles, int target);
  virtual const char* getName(int handle);
  virtual const char* getPoolName(igMemoryPool* pool);
  virtual void setName(int handle, const char* name);
  virtual int getHandleByName(const char* name);
  virtual int getHandleFromName(const char* name);
  virtual int getHandleOfPool(igMemoryPool* pool);
  // 37-43: pool definitions (igMemoryPoolConfiguration.cpp) and their
  // reports (igMemoryPoolContextReports.cpp). Results 0 success, 1 failure.
  virtual int readMemoryPoolInfos(igRegistry* registry, int section);
  virtual int readMemoryPoolInfos(igRegistry* registry, const char* sectionName);
  // Fills the record with one definition per slot that has one; true when
  // any could not be filled.
  virtual bool getMemoryPoolInfos(igMemoryPoolContextInfo* contextInfo);
  virtual int applyMemoryPoolInfos(igMemoryPoolContextInfo* contextInfo, bool create);
  virtual int getMemoryPoolInfo(int handle, igMemoryPoolInfo* info);
  // Handle -1 takes the next user slot.
  virtual int setMemoryPoolInfo(int handle, igMemoryPoolInfo* info, bool create);
  // The sum over the distinct pools (aliases counted at their real pool);
  // true when any addition failed.
  virtual bool getStatistics(igMemoryPoolStatisticsInfo* info);
  // 44-51.
  virtual void setFlags(int flags);
  virtual void activateMemoryPools();
  virtual void deactivateMemoryPools();
  virtual void resetMemoryPools();
  // Run once by the Core on the context it creates first, named "Main": the
  // context becomes the main context and the bottom of the stack.
  virtual void createBuiltInPools();
  virtual void finishCoreInitialization();
  virtual void destroyBuiltInPools();
  virtual void resetSlotNames();
  // 52: run once on the main context by the Core's option step: reads the
  // memory options of "CORE" and the definitions of the Core's registry,
  // builds and activates every pool.
  virtual int configure();
  // 53.
  virtual void shutdown();
  // 54: ends the memory system's reporting in order (igMemoryPoolContextEvents.cpp):
  // the shared tracker gets the event tag "exitIn"; every other context
  // saves its trackers and prints its statistics as the options ask and is
  // released; this context saves its trackers.
  virtual void writeExitStatistics();
  // 55-61.
  // "MEMORYPOOLCONTEXTS" when present, else "MEMORYPOOLS"; 1 without a
  // registry.
  virtual int readMemoryPoolContexts(igRegistry* registry);
  // The default definitions, then the section's entries.
  virtual int readMemoryPoolsSection(igRegistry* registry, const char* sectionName, bool withDefaults);
  virtual void clearMemoryPoolInfos();
  virtual int configurePlatformPools();
  virtual int applyOwnMemoryPoolInfos();
  virtual int buildMemoryPool(int handle, bool create);
  virtual int createOnDemandPool(int handle);
  // 62.
  virtual void releaseMemoryPool(int handle);
  // 63-68: event trackers (igMemoryPoolContextEvents.cpp).
  // Reads the tracking options of "CORE" into the Core state, makes the
  // shared tracker and the System pool's own when asked, then attaches.
  virtual void readEventTrackerOptions();
  // The exit reports of the shared tracker (class table, event totals),
  // every context's leak report; then the shared tracker is released.
  virtual void writeEventStatistics();
  // The exit tag on the shared tracker; other contexts save their trackers.
  virtual void markExit();
  // Gives every slot's pool (but NonTracked's) without a tracker the one
  // its definition and the context flags ask for.
  virtual void attachEventTrackers();
  // Prints the leaks of each distinct tracker (when "showLeaksOnExit"),
  // closes it and detaches every pool's tracker; answers the leaks printed.
  virtual int reportLeaks();
  // Writes each distinct tracker that holds events to its file.
  virtual void saveEventTrackers();
  // 69: begins or ends a level for the level-scoped slots; true when a build
  // failed.
  virtual bool changeLevel(int level, bool ending);
  // 70-76: markers (type-13 events labelled with the text) and
  // notifications (type-14 events with the value as code) for each distinct
  // tracker of the context's pools. The WithIds forms store the record
  // offset of each tracker's new event in `ids` (at most n); the Each forms
  // take one text or value per tracker, at most n.
  virtual void markEventTrackers(const char* text);
  virtual void markEventTrackersWithIds(const char* text, int* ids, int n);
  virtual void markEventTrackersEach(const char* const* texts, int n);
  virtual void notifyEventTrackers(int value);
  virtual void notifyEventTrackersWithIds(int value, int* ids, int n);
  virtual void notifyEventTrackersEach(const int* values, int n);
  // One event of the type (13: marker of type `code` and value `value`;
  // 14: notification of code `code`, its first custom value `value`; other
  // types: custom values code and value) for every tracker that records
  // and admits the type.
  virtual void recordEventInTrackers(int type, int code, int value);
  // 77-79.
  virtual void printPoolStatistics(const char* title, igMemoryPool* pool);
  virtual void printContextStatistics(const char* title);
  virtual void printGlobalStatistics(const char* title);

  const char* getContextName() const { return _name; }
  void setContextName(const char* text);
  int getFlags() const { return _memoryPoolContextFlags; }
  int getNextUserHandle() const { return _nextUserHandle; }
  const Slot& getSlot(int handle) const { return _slots[handle]; }

  // The context stack.
  // The top of the stack, the main context when the stack is empty. Inline:
  // every igMalloc asks it.
  static igMemoryPoolContext* getCurrent() {
    if (_stackCount == 0) return _mainContext;
    if (_stackCount >= 1 && _stackCount <= kMaxStackDepth) return _stack[_stackCount - 1];
    return nullptr;
  }
  static int push(igMemoryPoolContext* context);
  static igMemoryPoolContext* pop();
  static igMemoryPoolContext* getEnclosing(igMemoryPoolContext* context);
  static int getStackCount() { return _stackCount; }
  static igMemoryPoolContext* getMainContext() { return _mainContext; }
  // The Default slot of the current context when that context is of exactly
  // this class (whose getMemoryPool reads the slot), else null: every
  // igMalloc and igFree reads the Default pool through it without finding
  // the context. Set again on every change of the stack or the main context
  // (a context on the stack or the main one stays alive until it leaves).
  static igMemoryPool* const* getCurrentDefaultSlot() { return _currentDefaultSlot; }

  // The list of all contexts (none until the first configuration makes it).
  static int getContextCount();
  static igMemoryPoolContext* getContextByIndex(int index);

  // Set by the application before the Core starts.
  static int getDefaultFlags() { return _defaultFlags; }
  static void setDefaultFlags(int flags) { _defaultFlags = flags; }
  static void setBootstrapPoolSize(unsigned int size) { _bootstrapPoolSize = size; }
  static void setSystemPoolSize(unsigned int size) { _systemPoolSize = size; }
  static void setStaticPoolSize(unsigned int size) { _staticPoolSize = size; }
  static void setMetaDataPoolSize(unsigned int size) { _metaDataPoolSize = size; }
  static void setStringPoolSize(unsigned int size) { _stringPoolSize = size; }

  // The built-in name of a handle ("" outside 0..75).
  static const char* getBuiltInName(int handle);

  // Reflected fields, in registration order.
  char _name[kNameSize];
  int _nextUserHandle;
  int _memoryPoolContextFlags;
  igMemoryPoolContextInfo* _memoryPoolContextInfo;

 private:
  static bool isHandle(int handle) { return handle >= 0 && handle < kSlotCount; }
  igMemoryPool* getBootstrapPool() const { return _slots[kIGMemoryPoolHandleBootstrap].pool; }
  // The pool that holds definitions and configured pool objects: this
  // context's Bootstrap pool, else the Core's.
  igMemoryPool* getDefinitionPool() const;
  // Slots hold a count on their definition.
  void setSlotDefinition(int handle, igMemoryPoolInfo* definition);
  igMemoryPoolContextInfo* ensureContextInfo(igMemoryPool* pool);
  igMemoryPoolInfo* addDefaultDefinition(int handle);
  void addDefaultDefinitions(bool withDefaults);
  int buildOwnPool(int handle, igMemoryPoolInfo* definition);
  int giveFixedArena(igMemoryPool* pool, igMemoryPoolInfo* definition, uint32_t& origin);
  void readMemoryOptions(igRegistry* registry);
  void giveNonTrackedPoolItsArena(igRegistry* registry);
  void clearSlots();
  void restoreBuiltInNames();
  void releaseSlotsDownFrom(int handle);
  void nameUnnamedPool(igMemoryPool* pool, const char* slotName);
  igMemoryPool* createBuiltInPool(unsigned int size);
  void destroyBuiltInPool(igMemoryPool* pool);
  void giveBackRawMemory(igMemoryPool* pool, uint32_t origin);
  // The tracker the slot's pool gets from its definition and the context
  // flags (none for NonTracked, nor for a pool that has one).
  void giveEventTracker(int handle);
  // The distinct trackers of the slots' pools, each at the first (lowest)
  // slot that holds it; the shared tracker only when `withShared`.
  int collectEventTrackers(igEventTracker** trackers, int* handles, bool withShared);

  Slot _slots[kSlotCount];

  static igMemoryPoolContext* _mainContext;
  static igMemoryPoolContext* _stack[kMaxStackDepth];
  static int _stackCount;
  static inline igMemoryPool* const* _currentDefaultSlot = nullptr;
  static void noteCurrentContext();
  static __internalNonRefCountedObjectList* _allContexts;
  static int _defaultFlags;
  static unsigned int _bootstrapPoolSize;
  static unsigned int _systemPoolSize;
  static unsigned int _staticPoolSize;
  static unsigned int _metaDataPoolSize;
  static unsigned int _stringPoolSize;
};

// Forwarders to the current context.
inline igMemoryPool* igGetMemoryPool(int handle) {
  igMemoryPoolContext* context = igMemoryPoolContext::getCurrent();
  return context ? context->getMemoryPool(handle) : nullptr;
}
igMemoryPool* igGetMemoryPoolByName(const char* name);
const char* igGetMemoryPoolName(int handle);
int igGetMemoryPoolHandleByName(const char* name);
int igFindMemoryPoolHandle(const char* name);
int igPushMemoryPoolContext(igMemoryPoolContext* context);
igMemoryPoolContext* igPopMemoryPoolContext();
igMemoryPoolContext* igGetCurrentMemoryPoolContext();

// The Default (7) and NonTracked (6) pools of the current context; the
// Default pool read straight from its slot when the context is of exactly
// this class and the slot holds a pool, as getMemoryPool answers then.
inline igMemoryPool* igGetDefaultMemoryPool() {
  if (igMemoryPool* const* slot = igMemoryPoolContext::getCurrentDefaultSlot())
    if (igMemoryPool* pool = *slot) return pool;
  igMemoryPoolContext* context = igMemoryPoolContext::getCurrent();
  if (!context) return nullptr;
  // One type_info per class: its address tells the class without a call.
  if (&typeid(*context) == &typeid(igMemoryPoolContext)) {
    if (igMemoryPool* pool = context->getSlot(kIGMemoryPoolHandleDefault).pool) return pool;
  }
  return context->getMemoryPool(kIGMemoryPoolHandleDefault);
}
igMemoryPool* igGetNonTrackedMemoryPool();
// The index of the built-in slot name that equals the text exactly; -1 for
// null, empty or no match.
int igGetMemoryPoolHandleFromName(const char* name);

}  // namespace Gap::Core
