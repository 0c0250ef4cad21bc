// The one process-wide record through which the engine reaches its core
// services: lists of classes, pools, locks, registry and start-up options.
#pragma once

#include <cstdint>

#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igMemoryPool;
class igStackMemoryPool;
class igSemaphore;
class igRegistry;
class igDriverDatabase;
class igResource;
class igPluginHelper;
class igEventTracker;
class igStringTable;
class igStatisticContext;
class igMetaObject;
class igFileContext;
class __internalObjectList;
struct igCallbackList;

class igCoreState {
 public:
  // The state; null until the core start-up creates it.
  static igCoreState* getInstance() { return _instance; }
  // The core start-up's first act: allocates (C library) and initialises the
  // state once; later calls answer the same record. Null when out of memory.
  static igCoreState* createInstance();

  // The Core's registration step: the "Main" pool context with its built-in
  // pools (unless a context exists), the object model, the Core's first
  // classes and the thread manager.
  void registerCore();
  // The options step: the registry read from "corvane.ini", then the
  // services that depend on it, in their fixed order.
  void readOptions();
  // Reports a caller built against other headers (only when
  // `_failOnDllVersionMismatch` is set); nothing else happens.
  void checkHeaderVersion(int version);
  // Installs the Core's statistics as group 5 of the statistics context.
  void registerCoreStatistics();

  // Option texts: at most 127 characters are kept; null empties the buffer.
  void setMemoryEventFormat(const char* text);
  void setMarkerEventFormat(const char* text);
  void setNotificationEventFormat(const char* text);
  void setEventTrackerFileName(const char* text);
  void setSystemPoolEventTrackerFileName(const char* text);
  void setSymbolsFileName(const char* text);

  // The directories the registry and driver-database loaders try first and
  // second; null when none is set.
  const char* getPrimarySearchDirectory() const { return _primarySearchDirectory.getString(); }
  const char* getSecondarySearchDirectory() const { return _secondarySearchDirectory.getString(); }

  // Core statistic counters (published by index: 0, 1, 2).
  static int64_t _classesRegistered;
  static int64_t _metaFieldsAdded;
  static int64_t _objectsAlive;
  // Counters of Core statistics whose owners do not keep one of their own
  // yet, by statistic number.
  static int64_t _unownedStatistics[28];

  static constexpr int kOptionTextSize = 128;

  bool _running;
  int _metaObjectCount;
  int _typeInstanceCount;
  int _optionsMetaObjectCount;
  int _optionsTypeInstanceCount;
  bool _initializing;
  bool _ignoreClassPoolNames;
  __internalObjectList* _metaObjects;
  __internalObjectList* _metaEnums;
  igCallbackList* _coreCallbacks;
  igCallbackList* _registrationListeners;
  igMemoryPool* _bootstrapPool;
  igMemoryPool* _systemPool;
  igSemaphore* _poolLock;
  igSemaphore* _eventLock;
  igRegistry* _registry;
  igDriverDatabase* _driverDatabase;
  igResource* _resource;
  igStackMemoryPool* _resourceTemporaryPool;
  int _resourceTempMemoryPoolSize;
  igPluginHelper* _pluginHelper;
  void* _callStackData;
  igEventTracker* _globalEventTracker;
  igMemoryPool* _driverDataPool;
  igMemoryPool* _fastPool;
  int _moveVTablesToScratchPad;
  igStringTable* _vTableCache;
  void* _runtimeProfiler;
  igStatisticContext* _statisticContext;
  igMetaObject* _uninitializedMeta;
  igFileContext* _fileContext;
  bool _useGlobalEventTracker;
  bool _saveEventTrackerOnExit;
  bool _showLeaksOnExit;
  bool _showMemoryStatisticsOnExit;
  bool _showMemoryStatisticsSummaryOnExit;
  bool _showObjectStatisticsOnExit;
  bool _failOnDllVersionMismatch;
  bool _warnOnDllDateMismatch;
  int _eventTrackerInitialCapacity;
  int _eventTrackerEventTypeFilter;
  int _eventTrackerMarkerTypeFilter;
  int _eventTrackerNotificationTypeFilter;
  int _eventTrackerNotificationCodeFilter;
  char _memoryEventFormat[kOptionTextSize];
  char _markerEventFormat[kOptionTextSize];
  char _notificationEventFormat[kOptionTextSize];
  char _eventTrackerFileName[kOptionTextSize];
  char _systemPoolEventTrackerFileName[kOptionTextSize];
  char _symbolsFileName[kOptionTextSize];
  int _stringPoolStatisticsLevel;
  int _vTableOffset;
  igStringRef _primarySearchDirectory;
  igStringRef _secondarySearchDirectory;

 private:
  static igCoreState* _instance;
};

}  // namespace Gap::Core
