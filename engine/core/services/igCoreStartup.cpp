// The Core state's start-up steps: registration, options, header check and
// the Core statistics.
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/io/igDirectory.h"
#include "engine/core/io/igFile.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/io/igMemoryFile.h"
#include "engine/core/io/igPSPPowerManager.h"
#include "engine/core/io/igPSPSystemMemory.h"
#include "engine/core/io/igResource.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igStackMemoryPool.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaFieldInfo.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igPluginHelper.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringRefPool.h"
#include "engine/core/services/igStringTable.h"
#include "engine/core/services/igThreadManager.h"
#include "engine/core/services/igTimer.h"
#include "platform/kernel/thread.h"

namespace Gap::Core {

// Indexed by statistic number, hence 28 elements for 0 to 27. registerCoreStatistics uses elements
// 4, 5, 22 and 24 to 27; the other numbers it registers have counters elsewhere.
int64_t igCoreState::_unownedStatistics[28] = {};

namespace {

// The thread attribute that lets a thread use the vector unit.
constexpr unsigned int kVectorUnitAttribute = 0x4000;

// Reads one option of the Core section. The default is put back when the read fails, so whatever
// the registry may have left in value does not count.
bool coreBool(igRegistry* registry, const char* key, bool defaultValue) {
  bool value = defaultValue;
  if (!registry->getBoolValue(igRegistry::kCoreSection, key, value, defaultValue, false)) value = defaultValue;
  return value;
}

int coreInt(igRegistry* registry, const char* key, int defaultValue) {
  int value = defaultValue;
  if (!registry->getIntValue(igRegistry::kCoreSection, key, value, defaultValue, false)) value = defaultValue;
  return value;
}

// The option useQueryPerformanceCounter; kept, not read.
bool gUseQueryPerformanceCounter = true;

// Null until readOptions creates and starts the timer, so igGetCoreTimer answers null before that.
igTimer* gCoreTimer = nullptr;

// Gives the resource a directory named "system" with one info object in it. This function drops
// its own reference to the info once the directory has it, and its reference to the directory
// last, after the final use. A failed info leaves the directory without one; a failed directory
// leaves the resource as it was.
void createCoreDirectory(igResource* resource) {
  igDirectory* directory = igDirectory::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleSystem));
  if (!directory) return;
  directory->setName("system");
  resource->addDirectory(directory);
  directory->addLoadReference();
  if (igMetaFieldInfo* info = igMetaFieldInfo::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleMetaData))) {
    info->setName("metafield info");
    directory->addInfo(info);
    info->release();
  }
  directory->release();
}

constexpr int kResourceTemporaryTrackerCapacity = 16384;

// Builds the optional stack pool for temporary resource data. Each early return leaves
// _resourceTemporaryPool untouched, and a pool that gets no memory is released again, so the state
// never points to a pool without memory.
void createResourceTemporaryPool(igCoreState* state, int size) {
  auto* pool = static_cast<igStackMemoryPool*>(igMetaObject::createInstance(igStackMemoryPool::getClassMeta()));
  if (!pool) return;
  void* memory = igMalloc(static_cast<unsigned int>(size));
  if (!memory) {
    pool->release();
    return;
  }
  // The whole block is zeroed before the pool takes it over.
  for (int i = 0; i < size; ++i) static_cast<char*>(memory)[i] = 0;
  pool->setRawMemoryForPool(memory, static_cast<unsigned int>(size), true);
  // Saved trackers cover the temporary pool too, with a tracker of its own.
  if (state->_useGlobalEventTracker && state->_saveEventTrackerOnExit) {
    if (igEventTracker* tracker = igEventTracker::instantiateFromPool(igGetNonTrackedMemoryPool())) {
      // The capacity is set before allocate, and the tracker is attached before the pool is
      // activated.
      tracker->setCapacity(kResourceTemporaryTrackerCapacity);
      tracker->allocate();
      pool->setEventTracker(tracker);
      tracker->release();
    }
  }
  pool->activate();
  // The reference from createInstance passes to the state here, which is why the success path has
  // no release. The resource gets the same pointer, so it must exist before this function runs, as
  // it does in readOptions.
  state->_resourceTemporaryPool = pool;
  if (state->_resource) state->_resource->_temporaryMemoryPool = pool;
}

// Collects the names of the classes listed in the CLASSES_TO_VTABLE_CACHE section. A registry
// without that section leaves _vTableCache as it was. Both capacities are set before initialize,
// which comes before the first addString.
void createVTableCache(igCoreState* state) {
  igRegistry* registry = state->_registry;
  const int section = registry->getSectionHandle("CLASSES_TO_VTABLE_CACHE", false);
  if (section < 0) return;
  state->_vTableCache = igStringTable::instantiateFromPool(state->_bootstrapPool);
  if (!state->_vTableCache) return;
  state->_vTableCache->setCapacity(512);
  state->_vTableCache->setHashCapacity(16);
  state->_vTableCache->initialize();
  const unsigned int count = registry->getValueCount(section);
  for (unsigned int n = 0; n < count; ++n) {
    igSmartPointer<igStringObj> key;
    // An entry that cannot be read, or has no key, is passed over and the loop goes on.
    if (!registry->getValueByIndex(section, static_cast<int>(n), key) || !key) continue;
    igSmartPointer<igStringObj> value;
    registry->getStringValue(section, key->getText(), value, "", false);
    // Only the first character counts: "0" keeps a class out, and so would "01". A value of "1" or
    // an empty one lets it in.
    if (value && value->getText()[0] == '0') continue;
    state->_vTableCache->addString(key->getText());
    // Moving a virtual table to fast memory does nothing on this console.
  }
}

}  // namespace

igTimer* igGetCoreTimer() { return gCoreTimer; }

// First start-up step, which brings up what readOptions relies on: the console, system memory, a
// memory pool context and the object model. The context with its built-in pools is set up before
// the object model is registered, and finishCoreInitialization follows once the model is in place.
void igCoreState::registerCore() {
  _initializing = true;
  igConsoleInit();
  igSystemMemory::ensureInstance();
  _vTableOffset = 0;
  // The first argument names attributes to clear, here none, and the second those to add. The call
  // changes the current thread only; other threads need the attribute themselves.
  sceKernelChangeCurrentThreadAttr(0, kVectorUnitAttribute);
  // A context that is already current is kept, so the built-in pools are not made twice.
  if (!igMemoryPoolContext::getCurrent()) {
    // The Core does not run yet: the context comes from the C library.
    auto* context = new igMemoryPoolContext();
    context->setContextName("Main");
    context->createBuiltInPools();
  }
  igMetaObject::registerObjectModel();
  // Records how many classes exist at this point, and the type instances just below. readOptions
  // takes a second pair of counts later, after more classes have been registered.
  _metaObjectCount = _metaObjects ? _metaObjects->getCount() : 0;
  __internalObjectList* typeInstances = igMetaField::getTypeInstanceList();
  _typeInstanceCount = typeInstances ? typeInstances->getCount() : 0;
  // Plain reference fields share the raw reference's type: files and memory
  // blocks name both by one type index.
  igRefMetaField::_typeInstance = igRawRefMetaField::getClassTypeInstance();
  igMemoryPoolContext::getCurrent()->finishCoreInitialization();
  // Comes after both counts above were taken.
  igThreadManager::registerClass();
}

// Second start-up step. The registry is loaded first because nearly everything after it reads
// options: power callback, memory pools, reports, version checks and statistics. Later parts build
// on earlier ones, such as the temporary pool on the resource and the Core statistics on their
// context, so the order matters.
void igCoreState::readOptions() {
  _primarySearchDirectory = igStringRef();
  _secondarySearchDirectory.adopt(igInternShared(""));
  _registry = igRegistry::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
  // Built-in option text, when there is any, is registered as a memory file under the name
  // corvane.ini. Its length leaves out the zero byte.
  if (const char* text = igGetDefaultRegistryText(); text && _registry) {
    igMemoryFile::registerMemoryFile("corvane.ini", const_cast<char*>(text),
                                     static_cast<unsigned int>(std::strlen(text)));
    if (igMemoryFile* file = igMemoryFile::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleSystem))) {
      // The registry's previous file is released before the pointer is overwritten. The new file's
      // reference passes to the registry, so it is not released here, and the exchange must come
      // before load.
      igObject::releaseIfSet(_registry->_registryFile);
      _registry->_registryFile = file;
    }
  }
  if (_registry) _registry->load("", "");
  igRegistry* registry = _registry;

  // Without these options the power manager starts with slot 15 and a stack of 65536.
  igPSPPowerManager::start(coreInt(registry, "powerCallbackSlot", 15),
                           static_cast<unsigned int>(coreInt(registry, "powerCallbackStack", 65536)));
  // The cast relies on ensureInstance giving the PSP class on this platform.
  auto* systemMemory = static_cast<igPSPSystemMemory*>(igSystemMemory::ensureInstance());
  // The volatile pool is added only on request and ahead of the graphics pool, which is added in
  // either case.
  if (coreBool(registry, "useVolatileMemory", false)) systemMemory->addVolatileMemoryPool();
  systemMemory->addGraphicsMemoryPool();

  _driverDatabase = igDriverDatabase::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
  if (_driverDatabase) _driverDatabase->fillProperties(nullptr);
  igIGBFile::registerClass();
  _pluginHelper = igPluginHelper::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
  if (_pluginHelper) _pluginHelper->readRepositories();
  // The second pair of counts, matching the one in registerCore; it includes the classes
  // registered since then, such as igIGBFile.
  _optionsMetaObjectCount = _metaObjects ? _metaObjects->getCount() : 0;
  __internalObjectList* typeInstances = igMetaField::getTypeInstanceList();
  _optionsTypeInstanceCount = typeInstances ? typeInstances->getCount() : 0;
  igReadReportOptions();

  _resource = igResource::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
  _fileContext = igFileContext::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleBootstrap));
  if (_resource) createCoreDirectory(_resource);

  // checkHeaderVersion depends on this value, so a version check made before this line uses the
  // member's earlier one.
  _failOnDllVersionMismatch = coreBool(registry, "failOnDllVersionMismatch", true);
  _warnOnDllDateMismatch = coreBool(registry, "warnOnDllDateMismatch", true);
  _resourceTempMemoryPoolSize = coreInt(registry, "resourceTempMemoryPoolSize", 0);
  // The member's current value serves as the default, so a registry without the option changes
  // nothing.
  _moveVTablesToScratchPad = coreInt(registry, "moveVTablesToScratchPad", _moveVTablesToScratchPad);

  // Runs after the registry is loaded and before the locks and the temporary pool are made.
  if (igMemoryPoolContext* context = igMemoryPoolContext::getCurrent()) context->configure();

  // The pool lock is created before locking is switched on in the next step. A lock that exists
  // already is kept.
  if (!_poolLock) _poolLock = igSemaphore::createEngineLock(_bootstrapPool);
  igSystemMemory::ensureInstance()->setLocking(true);
  if (!_eventLock) {
    _eventLock = igSemaphore::instantiateFromPool(_bootstrapPool);
    if (_eventLock) _eventLock->create();
  }

  // Size 0, the default, means no temporary pool; a negative size is treated the same way.
  if (_resourceTempMemoryPoolSize > 0) createResourceTemporaryPool(this, _resourceTempMemoryPoolSize);
  _stringPoolStatisticsLevel = coreInt(registry, "stringPoolStatisticsLevel", 0);
  igFile::loadSearchPath();

  gCoreTimer = igTimer::instantiateFromPool(_systemPool);
  if (gCoreTimer) gCoreTimer->start();
  igStdOutPrintf("\n%s\n\n", "Corvane Core 5000 (koru2 build, " __DATE__ ")");
  igStdOutFlush();

  if (auto* statistics = igStatisticContext::instantiateFromPool(_systemPool)) {
    const int userCapacity = coreInt(registry, "userStatisticCapacity", 0);
    gUseQueryPerformanceCounter = coreBool(registry, "useQueryPerformanceCounter", true);
    // Must be set before registerCoreStatistics, which hands its list to _statisticContext. The
    // state keeps the reference, so there is no release.
    _statisticContext = statistics;
    statistics->initialize(userCapacity);
    registerCoreStatistics();
  }

  // The name table is built only for a nonzero option.
  if (_moveVTablesToScratchPad != 0) createVTableCache(this);
  // Switched on last, after the strings interned earlier in this function.
  igStringRefPool::enableLock(true);
}

// Stays silent when the versions agree or when failOnDllVersionMismatch is off. Otherwise it
// reports both numbers, the Core's own first and the caller's second.
void igCoreState::checkHeaderVersion(int version) {
  if (version == kCoreHeaderVersion || !_failOnDllVersionMismatch) return;
  igReportError(
      "The headers used to build the Corvane Core (version %d) do not match the currently registring dll or "
      "application (version %d).\nThis usually means some API changed and you are likely to get unexpected "
      "behavior.\nTo try and load the dll or application anyways, try putting failOnDllVersionMismatch = false in "
      "the CORE section of your corvane.ini",
      kCoreHeaderVersion, version);
}

// Ties each Core statistic number to the address of its counter, so the counters can go on
// changing after registration without another call. _statisticContext must be set beforehand.
void igCoreState::registerCoreStatistics() {
  struct Row {
    int number;
    int64_t* counter;
    bool perFrame, msecs, additive;
  };
  int64_t* const unowned = _unownedStatistics;
  // Reads of IGB files: numbers 7 to 21.
  auto read = [](int number) { return &igIGBFile::readStatistic(number); };
  // Each row carries its own number, so the order of rows is free and the table can start at 24.
  // Only number 8 is marked as milliseconds, and only 22 and 23 are per frame and additive.
  const Row rows[] = {{24, &unowned[24], false, false, false},
                      {25, &unowned[25], false, false, false},
                      {26, &unowned[26], false, false, false},
                      {27, &unowned[27], false, false, false},
                      {0, &_classesRegistered, false, false, false},
                      {1, &_metaFieldsAdded, false, false, false},
                      {2, &_objectsAlive, false, false, false},
                      {3, &igThreadManager::_threadCount, false, false, false},
                      {4, &unowned[4], false, false, false},
                      {5, &unowned[5], false, false, false},
                      {7, read(7), false, false, false},
                      {8, read(8), false, true, false},
                      {9, read(9), false, false, false},
                      {10, read(10), false, false, false},
                      {11, read(11), false, false, false},
                      {12, read(12), false, false, false},
                      {13, read(13), false, false, false},
                      {14, read(14), false, false, false},
                      {15, read(15), false, false, false},
                      {16, read(16), false, false, false},
                      {17, read(17), false, false, false},
                      {18, read(18), false, false, false},
                      {19, read(19), false, false, false},
                      {20, read(20), false, false, false},
                      {21, read(21), false, false, false},
                      {22, &unowned[22], true, false, true},
                      {23, &igStatisticContext::_getTimeCount, true, false, true}};
  constexpr int kRowCount = sizeof rows / sizeof rows[0];
  // Four rows for 24 to 27, six for 0 to 5, fifteen for 7 to 21 and two for 22 and 23 make 27. A
  // row added or removed stops the build here until the count is adjusted.
  static_assert(kRowCount == 27, "number 6 has no row");
  auto* list = igStatisticDataList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleStatistics));
  if (!list) return;
  // setCount answers 0 on success; on failure no statistics are handed over and the list is just
  // released.
  if (list->setCount(kRowCount, igStatisticDataList::kElementSize) == 0) {
    auto* entries = static_cast<igStatisticData*>(list->getData());
    for (int i = 0; i < kRowCount; ++i)
      entries[i] = igStatisticData{0,
                                   rows[i].counter,
                                   IG_STATISTIC_GROUP_CORE,
                                   rows[i].number,
                                   rows[i].perFrame,
                                   rows[i].msecs,
                                   rows[i].additive};
    // 28 covers the numbers 0 to 27 and is one more than the rows, since number 6 is absent. A
    // number above 27 needs a larger value here.
    _statisticContext->setGroupStatistics(list, IG_STATISTIC_GROUP_CORE, 28);
  }
  // Gives up this function's own reference, whether or not the list was handed over.
  list->release();
}

}  // namespace Gap::Core
